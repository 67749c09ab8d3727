import QtQuick 2.5

// The reading of a clicked aspect, in a frame over the whole window until Ok. It places itself
// in the main window, wherever a page declares it.
Item {
    id: root

    property string text

    parent: apWin
    anchors.fill: parent
    z: 50
    visible: false

    function show() {
        reading.showBeginText()
        visible = true
    }

    function hide() {
        visible = false
    }

    ShellWidget {
        id: frame
        anchors.fill: parent
        useCancel: false
        onClickedOk: root.hide()

        function closeByKey() {
            root.hide()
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
                text: root.text
            }
        }
    }
}
