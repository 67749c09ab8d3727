import QtQuick 2.5
import "../controls"

// Progress of a download, with Cancel. A total of 0 or less is not known yet: the bar then
// sweeps instead of filling. The box itself is made the first time it is shown and kept from
// then on: most starts download nothing.
FocusScope {
    id: root

    property string textInfo
    property int value: 0
    property int totalValue: 100
    readonly property bool totalKnown: totalValue > 0

    signal cancel()

    function show() {
        box.active = true
        visible = true
    }
    function hide() {
        visible = false
    }

    visible: false

    Loader {
        id: box
        anchors.fill: parent
        active: false
        sourceComponent: Component {
            ShellWidget {
                useOk: false
                windowWidth: apWin.ppp * 450
                windowHeight: apWin.ppp * 260

                onClickedCancel: {
                    root.hide()
                    root.cancel()
                }

                // Made while being shown: it takes the keys as a box coming up does.
                Component.onCompleted: {
                    if (visible)
                        takeFocus()
                }

                Text {
                    id: info
                    anchors.top: parent.top
                    width: parent.width
                    text: root.textInfo
                    color: apWin.color1
                    font.pixelSize: apWin.h1
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                Rectangle {
                    id: track
                    objectName: "progressTrack"
                    anchors.verticalCenter: parent.verticalCenter
                    width: parent.width
                    height: apWin.p * 3
                    color: "transparent"
                    border.width: 1
                    border.color: apWin.colorBorder
                    clip: true

                    Rectangle {
                        id: fill
                        objectName: "progressFill"
                        x: root.totalKnown ? 0 : sweep.position * (track.width - width)
                        width: root.totalKnown ? track.width * Math.min(1, Math.max(0, root.value / root.totalValue))
                                               : track.width / 4
                        height: track.height
                        color: "#1775F5"
                    }

                    NumberAnimation {
                        id: sweep
                        property real position: 0
                        target: sweep
                        property: "position"
                        from: 0
                        to: 1
                        duration: 1500
                        loops: Animation.Infinite
                        running: root.visible && !root.totalKnown
                    }
                }
            }
        }
    }
}
