import QtQuick 2.9

// A framed line of text for forms that read it on Ok: text always holds what is typed. An error
// text shows in red below the frame and turns the frame red.
Rectangle {
    id: root

    property alias text: input.text
    property alias input: input
    property string errorText

    implicitWidth: apWin.p * 10
    implicitHeight: apWin.p * 2
    radius: apWin.ppp
    color: "transparent"
    border.width: 1
    border.color: errorText !== "" ? "#E04040" : input.activeFocus ? "#1775F5" : apWin.colorBorder

    TextInput {
        id: input
        activeFocusOnTab: root.enabled
        anchors.fill: parent
        anchors.leftMargin: apWin.ppp * 5
        anchors.rightMargin: apWin.ppp * 5
        verticalAlignment: TextInput.AlignVCenter
        clip: true
        selectByMouse: true
        color: apWin.colorText
        selectionColor: apWin.colorBorder
        font.pixelSize: apWin.p
        onTextEdited: root.errorText = ""
        onActiveFocusChanged: {
            if (activeFocus)
                selectAll()
        }
    }

    Text {
        objectName: "fieldError"
        anchors.top: parent.bottom
        anchors.left: parent.left
        width: parent.width
        visible: root.errorText !== ""
        text: root.errorText
        color: "#E04040"
        font.pixelSize: apWin.h6
        elide: Text.ElideRight
    }
}
