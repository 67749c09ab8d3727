import QtQuick 2.5

// Read-only rich text that scrolls vertically.
Item {
    id: root

    property string text
    property color color: apWin.color1

    function showBeginText() {
        scroll.contentY = 0
    }

    ScrollArea {
        id: scroll
        anchors.fill: parent
        verticalScroll: true
        contentWidth: width
        contentHeight: textEdit.height

        TextEdit {
            id: textEdit
            width: scroll.width
            readOnly: true
            selectByMouse: true
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.Wrap
            text: root.text
            color: root.color
            font.pixelSize: apWin.p
        }
    }
}
