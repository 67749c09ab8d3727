import QtQuick 2.5
import "../controls"

// The box of a WidgetProgressBar: the text, the bar and Cancel in a dialog frame (Cancel is the
// frame's clickedCancel). Made by the progress bar's loader the first time it is shown, which
// hands it the figures. A file of its own, so that the window's start does not read the dialog
// frame and the controls module for a box it rarely shows.
ShellWidget {
    id: shell

    property string textInfo
    property real value: 0
    property real totalValue: 100
    readonly property bool totalKnown: totalValue > 0

    useOk: false
    windowWidth: apWin.ppp * 450
    windowHeight: apWin.ppp * 260

    // Made while being shown: it takes the keys as a box coming up does.
    Component.onCompleted: {
        if (visible)
            takeFocus()
    }

    Text {
        id: info
        anchors.top: parent.top
        width: parent.width
        text: shell.textInfo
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
            x: shell.totalKnown ? 0 : sweep.position * (track.width - width)
            width: shell.totalKnown ? track.width * Math.min(1, Math.max(0, shell.value / shell.totalValue))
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
            running: shell.visible && !shell.totalKnown
        }
    }
}

