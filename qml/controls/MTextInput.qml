import QtQuick 2.5

// Single-line text input. The text is taken over when editing ends (focus lost, Enter, Return).
Rectangle {
    id: root

    property string text
    property alias cursorPosition: input.cursorPosition
    property string hintText

    implicitWidth: apWin.p * 10
    implicitHeight: apWin.p * 2
    radius: apWin.ppp
    color: "transparent"
    border.width: 1
    border.color: input.activeFocus ? "#1775F5" : enabled ? apWin.colorBorder : apWin.colorBorder1

    TextInput {
        id: input
        activeFocusOnTab: root.enabled
        anchors.fill: parent
        anchors.leftMargin: apWin.ppp * 5
        anchors.rightMargin: apWin.ppp * 5
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        selectByMouse: true
        color: enabled ? apWin.colorText : apWin.colorText1
        selectionColor: apWin.colorBorder
        font.pixelSize: apWin.p
        text: root.text

        onActiveFocusChanged: {
            if (activeFocus) {
                selectAll()
            } else {
                cursorPosition = 0
                root.text = text
            }
        }
        // Enter ends the editing, so that the typed value counts, and goes on to the box or
        // page around the field: its default button.
        Keys.onReturnPressed: {
            focus = false
            event.accepted = false
        }
        Keys.onEnterPressed: {
            focus = false
            event.accepted = false
        }
    }

    Text {
        anchors.fill: input
        verticalAlignment: Text.AlignVCenter
        visible: input.text === ""
        text: root.hintText
        color: apWin.colorHint
        font.pixelSize: apWin.p
        clip: true
    }

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: {
            contextMenu.editor = input
            contextMenu.show()
        }
    }
}
