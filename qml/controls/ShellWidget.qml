import QtQuick 2.5
import QtQuick.Controls 1.4
import SoftShadow 1.0

// Frame of every dialog of the window: a centred box over a layer that keeps clicks and wheel
// turns from the items below, with "Cancel" and "Ok" at the bottom.
Item {
    id: root

    default property alias contentItem: content.data
    readonly property alias contentWidth: content.width
    readonly property alias contentHeight: content.height
    property real windowWidth: apWin.ppp * 450
    property real windowHeight: apWin.ppp * 460
    // Dims the window behind the box.
    property bool isBackground: true
    property bool useOk: true
    property bool useCancel: true

    signal clickedOk()
    signal clickedCancel()

    Rectangle {
        anchors.fill: parent
        color: "white"
        opacity: root.isBackground ? 0.1 : 0
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    SoftShadow {
        anchors.fill: box
        anchors.margins: -blurRadius
        blurRadius: 20
        spread: 0.2
        cornerRadius: 30
    }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: root.windowWidth
        height: root.windowHeight
        color: apWin.colorDialog
        radius: apWin.ppp
        border.color: apWin.colorBorder

        Column {
            anchors.fill: parent
            anchors.margins: apWin.ppp * 20
            spacing: apWin.ppp * 7

            Item {
                id: content
                width: parent.width
                height: parent.height - (buttons.visible ? buttons.height + parent.spacing : 0)
            }

            Row {
                id: buttons
                anchors.right: parent.right
                spacing: apWin.ppp * 10
                visible: root.useOk || root.useCancel

                Button {
                    objectName: "shellCancel"
                    text: qsTr("Cancel")
                    style: btnStl
                    visible: root.useCancel
                    onClicked: root.clickedCancel()
                }
                Button {
                    objectName: "shellOk"
                    text: qsTr("Ok")
                    style: btnStl
                    visible: root.useOk
                    onClicked: root.clickedOk()
                }
            }
        }
    }
}
