import QtQuick 2.5
import QtGraphicalEffects 1.0

// Busy indicator: a dark sweep turning round while a job runs.
Item {
    id: root

    property string percent

    function start() {
        visible = true
        turn.start()
    }
    function stop() {
        turn.stop()
        visible = false
    }

    visible: false
    opacity: 0.5

    Rectangle {
        id: disc
        anchors.fill: parent
        radius: width / 2
        color: apWin.color
        visible: false
    }

    ConicalGradient {
        id: sweep
        anchors.fill: parent
        source: disc
        gradient: Gradient {
            GradientStop { position: 0.0; color: apWin.color }
            GradientStop { position: 1.0; color: "black" }
        }
    }

    NumberAnimation {
        id: turn
        target: sweep
        property: "angle"
        from: 0
        to: 360
        duration: 500
        loops: Animation.Infinite
    }

    Text {
        anchors.centerIn: parent
        text: root.percent
        color: apWin.colorText
        font.pixelSize: apWin.p
    }
}
