import QtQuick 2.5

// On/Off switch: the mark slides to the right when on. Tab reaches it; Space turns it as a
// click does (Enter goes on to the page or box around it).
Rectangle {
    id: root

    function toggle() {
        if (!root.isEnabled)
            return
        root.checked = !root.checked
        root.clicked()
    }

    activeFocusOnTab: isEnabled
    Keys.onSpacePressed: toggle()

    property bool checked: true
    // A round mark instead of a square one.
    property bool isRadio: false
    property bool isEnabled: true

    signal clicked()

    implicitWidth: apWin.p * 5
    implicitHeight: apWin.p * 2
    color: "transparent"
    border.color: apWin.colorBorder
    border.width: Math.max(1, apWin.ppp)
    radius: isRadio ? height / 2 : 0
    opacity: isEnabled ? 1 : 0.3
    state: checked ? "" : "StateOff"

    Text {
        id: label
        anchors.left: parent.left
        anchors.leftMargin: apWin.ppp * 5
        anchors.verticalCenter: parent.verticalCenter
        text: qsTr("On")
        color: apWin.colorText1
        font.pixelSize: apWin.p
    }

    Rectangle {
        id: mark
        anchors.right: parent.right
        anchors.rightMargin: (root.height - height) / 2
        anchors.verticalCenter: parent.verticalCenter
        height: root.height * 0.7
        width: height
        radius: root.isRadio ? height / 2 : 0
        color: "transparent"
        border.color: "#018E56"
        border.width: Math.max(1, apWin.ppp * 2)
    }

    states: State {
        name: "StateOff"
        AnchorChanges { target: label; anchors.left: undefined; anchors.right: root.right }
        PropertyChanges { target: label; text: qsTr("Off"); anchors.rightMargin: apWin.ppp * 5 }
        AnchorChanges { target: mark; anchors.right: undefined; anchors.left: root.left }
        PropertyChanges { target: mark; border.color: apWin.colorBorder; anchors.leftMargin: (root.height - mark.height) / 2 }
    }

    transitions: Transition {
        AnchorAnimation { duration: 500; easing.type: Easing.InOutQuad }
        ColorAnimation { duration: 500; easing.type: Easing.InOutQuad }
    }

    FocusMark {}

    MouseArea {
        anchors.fill: parent
        onClicked: root.toggle()
    }
}
