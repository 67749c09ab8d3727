import QtQuick 2.5
import SoftShadow 1.0

// Circular button: a glyph in a ring of its colour, its caption below. Tab reaches it; Enter,
// Return and Space press it.
Item {
    id: root

    activeFocusOnTab: enabled
    Keys.onReturnPressed: root.clicked()
    Keys.onEnterPressed: root.clicked()
    Keys.onSpacePressed: root.clicked()

    property color color: "black"
    property color colorImg: "#fff"
    property string text: "button"
    property string textImg: "\uf155"
    property bool isTitle: true
    property bool isShadow: true
    property color backgroundColor: apWin.color

    signal clicked()

    // Made just after the window's first frame, as every shadow of the start is: the frame is
    // out sooner without their blurring and drawing, and the next one brings them.
    SoftShadow {
        anchors.fill: circle
        anchors.margins: -blurRadius
        visible: root.isShadow && apWin.firstFrameShown
        blurRadius: 10
        spread: 0.2
        cornerRadius: circle.radius
    }

    // The ground tinted with the button's colour (more while hovered, most while pressed) and
    // the ring on it are one circle: the software scene graph paints the corners of every round
    // rectangle anew when it first shows it, and the bottom row holds eight of these buttons.
    Rectangle {
        id: circle
        readonly property real tint: mouseArea.pressed ? 0.8 : mouseArea.containsMouse ? 0.4 : 0.1
        width: root.width
        height: width
        radius: width / 2
        color: Qt.tint(root.backgroundColor, Qt.rgba(root.color.r, root.color.g, root.color.b, tint))
        border.color: root.color
        border.width: apWin.ppp * 1.5

        FocusMark {
            target: root
            radius: width / 2
        }
        Text {
            anchors.centerIn: parent
            text: root.textImg
            font.family: fontKelmarith.name
            font.bold: true
            font.pixelSize: Math.max(1, root.height * 0.4)
            color: root.colorImg
        }
    }

    Text {
        anchors.top: circle.bottom
        anchors.topMargin: apWin.ppp * 4
        width: root.width
        visible: root.isTitle
        text: root.text
        color: "#fff"
        font.family: "Arial"
        font.pixelSize: apWin.p
        horizontalAlignment: Text.AlignHCenter
    }

    MouseArea {
        id: mouseArea
        anchors.fill: parent
        hoverEnabled: true
        onClicked: root.clicked()
    }
}
