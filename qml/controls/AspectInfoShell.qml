import QtQuick 2.5

// The frame of a WidgetAspectInfo: the reading and Ok. Made by its loader the first time the
// reading is shown, which hands it the text and closes it on Ok (clickedOk) or Escape
// (closedByKey). A file of its own, so that the wheel page, which holds one from the start, does
// not read the dialog frame and the controls module at start.
ShellWidget {
    id: frame

    property string text

    signal closedByKey()

    useCancel: false

    function closeByKey() {
        closedByKey()
    }

    function showBeginText() {
        reading.showBeginText()
    }

    Rectangle {
        width: frame.contentWidth
        height: frame.contentHeight
        color: apWin.colorDialog
        radius: apWin.ppp * 3
        border.width: apWin.ppp
        border.color: apWin.colorBorder

        TextInfo {
            id: reading
            objectName: "aspectInfoText"
            anchors.centerIn: parent
            width: parent.width - apWin.ppp * 30
            height: parent.height - apWin.ppp * 30
            color: apWin.colorText
            text: frame.text
        }
    }
}

