import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Dialogs 1.2

// One point of the colours page: its glyph and name, and a button showing its colour that
// opens a colour chooser.
Item {
    id: root

    property int idItem
    property string name
    property string colorItem: "#fff"
    property bool isEnable: true

    signal colorEdited(int id, string colorName)

    height: apWin.p * 3

    Item {
        anchors.centerIn: parent
        width: parent.width * 0.8
        height: parent.height

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            width: apWin.p * 12
            text: root.name
            font.family: fontKelmarith.name
            font.pixelSize: apWin.p
            color: apWin.colorText
        }

        Button {
            objectName: "colorButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            text: root.colorItem
            style: btnStlColor
            enabled: root.isEnable
            onClicked: chooser.open()
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: Math.max(1, apWin.ppp)
            color: apWin.colorBorder1
        }
    }

    ColorDialog {
        id: chooser
        title: qsTr("Please choose a color")
        color: root.colorItem
        onAccepted: {
            root.colorItem = chooser.color.toString()
            root.colorEdited(root.idItem, root.colorItem)
        }
    }
}
