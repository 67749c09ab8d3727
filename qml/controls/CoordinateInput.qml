import QtQuick 2.9
import "../js/inputFilters.js" as Filters

// Input of unsigned decimal degrees: each keystroke is filtered by `filter` (text, cursor) ->
// { text, cursor }; the text is taken over with at most six decimals when editing ends.
Rectangle {
    id: root

    property string text
    property var filter: null

    // The user changed the text (not a change of `text` from outside).
    signal edited()
    signal focusEntered()

    function setFocus(focused) {
        input.focus = focused
        if (focused)
            input.forceActiveFocus()
    }

    function commit() {
        var cut = Filters.cutDecimals(input.text)
        if (cut !== input.text)
            input.text = cut
        text = cut
    }

    implicitWidth: apWin.p * 10
    implicitHeight: apWin.p * 2
    radius: apWin.ppp
    color: "transparent"
    border.width: 1
    border.color: input.activeFocus ? "#1775F5" : enabled ? apWin.colorBorder : apWin.colorBorder1

    onTextChanged: input.text = text

    TextInput {
        id: input
        activeFocusOnTab: root.enabled
        objectName: "input"
        anchors.fill: parent
        anchors.leftMargin: apWin.ppp * 5
        anchors.rightMargin: apWin.ppp * 5
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        selectByMouse: true
        color: enabled ? apWin.colorText : apWin.colorText1
        selectionColor: apWin.colorBorder
        font.pixelSize: apWin.p

        onTextEdited: {
            if (root.filter) {
                var result = root.filter(text, cursorPosition)
                if (result.text !== text) {
                    text = result.text
                    cursorPosition = Math.min(result.cursor, text.length)
                }
            }
            root.edited()
        }
        onActiveFocusChanged: {
            if (activeFocus) {
                selectAll()
                root.focusEntered()
            } else {
                cursorPosition = 0
                root.commit()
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

    MouseArea {
        anchors.fill: parent
        acceptedButtons: Qt.RightButton
        onClicked: {
            contextMenu.editor = input
            contextMenu.show()
        }
    }
}
