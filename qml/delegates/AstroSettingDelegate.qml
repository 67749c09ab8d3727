import QtQuick 2.5
import "../controls"

// One chart-settings switch: the row's name (or, in the compact panels, its short label in the
// glyph font) and an On/Off toggle.
Item {
    id: root

    property int idItem
    property int idAstro
    property string name
    property string label
    property bool useLabel: false
    property alias checked: toggle.checked

    signal changedChecked()

    height: apWin.p * 2

    Text {
        anchors.left: parent.left
        anchors.right: toggle.left
        anchors.rightMargin: apWin.ppp * 5
        anchors.verticalCenter: parent.verticalCenter
        text: root.useLabel ? root.label : root.name
        font.family: root.useLabel ? fontKelmarith.name : fontCommon.name
        font.pixelSize: apWin.p
        color: apWin.colorText
    }

    MCheckBox {
        id: toggle
        objectName: "toggle"
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        height: parent.height
        width: height * 2.5
        onClicked: root.changedChecked()
    }
}
