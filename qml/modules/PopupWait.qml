import QtQuick 2.5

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

    // A disc shaded from the window's colour round to black, painted once and turned as a whole.
    Canvas {
        id: sweep
        anchors.fill: parent
        onPaint: {
            var context = getContext("2d")
            context.reset()
            var shade = context.createConicalGradient(width / 2, height / 2, 0)
            shade.addColorStop(0.0, apWin.color)
            shade.addColorStop(1.0, "black")
            context.fillStyle = shade
            context.beginPath()
            context.arc(width / 2, height / 2, Math.min(width, height) / 2, 0, 2 * Math.PI)
            context.fill()
        }
    }

    NumberAnimation {
        id: turn
        target: sweep
        property: "rotation"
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
