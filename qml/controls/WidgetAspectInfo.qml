import QtQuick 2.5

// The reading of a clicked aspect, in a frame over the whole window until Ok. It places itself
// in the main window, wherever a page declares it. The frame is made the first time it is shown
// and kept from then on: a start shows no reading.
Item {
    id: root

    property string text

    parent: apWin
    anchors.fill: parent
    z: 50
    visible: false

    function show() {
        box.active = true
        box.item.showBeginText()
        visible = true
    }

    function hide() {
        visible = false
    }

    Loader {
        id: box
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            ShellWidget {
                id: frame
                useCancel: false
                onClickedOk: root.hide()

                function closeByKey() {
                    root.hide()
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
                        text: root.text
                    }
                }
            }
        }
    }
}
