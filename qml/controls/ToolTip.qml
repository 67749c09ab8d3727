import QtQuick 2.5

// The tooltip box of the chart views: the lines of what was pressed, in the glyph font, shown
// for a moment at the place the view names. Lives in the main window so no page clips it. Its
// label is made the first time it is shown and kept from then on.
Rectangle {
    id: root

    // Lines of text the box is tall enough for.
    property int collumn: 1
    property string text

    width: apWin.ppp * 130
    height: apWin.ppp * 25 * Math.max(1, collumn)
    color: apWin.colorDialog
    z: 100
    visible: false

    function show() {
        label.active = true
        hideTimer.restart()
        visible = true
    }

    function hide() {
        hideTimer.stop()
        visible = false
    }

    Timer {
        id: hideTimer
        interval: 1500
        repeat: true
        onTriggered: root.hide()
    }

    Loader {
        id: label
        anchors.fill: parent
        active: false
        sourceComponent: Text {
            text: root.text
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: apWin.colorText
            font.family: fontKelmarith.name
            font.pixelSize: apWin.p
        }
    }
}
