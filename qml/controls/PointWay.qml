import QtQuick 2.5

// Scroll arrow: repeats while held, and can blink to draw the eye.
Item {
    id: root

    readonly property QtObject typePoint: QtObject {
        readonly property int up: 0
        readonly property int down: 1
    }
    property int type: typePoint.up

    signal pressButton()
    signal clikedButton()

    function startBlink() {
        blink.restart()
    }

    onVisibleChanged: {
        if (!visible)
            repeat.stop()
    }

    Text {
        id: glyph
        anchors.centerIn: parent
        text: root.type === root.typePoint.down ? "\uf0d7" : "\uf0d8"
        font.family: fontKelmarith.name
        font.pixelSize: Math.max(1, root.height * 1.8)
        color: mouseArea.pressed ? apWin.colorBorder : apWin.colorText1
    }

    ColorAnimation {
        id: blink
        target: glyph
        property: "color"
        from: "#fff"
        to: apWin.colorText1
        duration: 1000
        loops: 3
    }

    Timer {
        id: repeat
        interval: 100
        repeat: true
        onTriggered: root.pressButton()
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        onPressed: repeat.start()
        onReleased: repeat.stop()
        onCanceled: repeat.stop()
        onClicked: root.clikedButton()
    }
}
