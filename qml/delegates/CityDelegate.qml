import QtQuick 2.5

// One city of a list: the name above, region and country below. A name too long for the line is
// set smaller before it is cut.
Rectangle {
    id: root

    property int idItem: -1
    property bool isCurrentItem: false
    property string city
    property string country
    // Shows the edit and remove buttons (own cities).
    property bool isEdit: false

    signal clicked()
    signal doubleClicked()
    signal edit()
    signal remove()

    height: apWin.ppp * 35
    color: isCurrentItem ? apWin.color : apWin.colorBorder1
    border.width: apWin.ppp
    border.color: apWin.colorBorder

    MouseArea {
        anchors.fill: parent
        onClicked: root.clicked()
        onDoubleClicked: root.doubleClicked()
    }

    Column {
        anchors.left: parent.left
        anchors.leftMargin: apWin.ppp * 10
        anchors.right: buttons.left
        anchors.rightMargin: apWin.ppp * 5
        height: parent.height

        Text {
            width: parent.width
            height: root.height * 0.6
            verticalAlignment: Text.AlignBottom
            text: root.city
            textFormat: Text.PlainText
            color: apWin.colorText
            font.pixelSize: Math.max(1, height * 0.6)
            fontSizeMode: Text.HorizontalFit
            minimumPixelSize: Math.max(1, height * 0.36)
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            height: root.height * 0.4
            verticalAlignment: Text.AlignTop
            text: root.country
            textFormat: Text.PlainText
            color: apWin.colorText1
            font.pixelSize: Math.max(1, height * 0.6)
            elide: Text.ElideRight
        }
    }

    Row {
        id: buttons
        anchors.right: parent.right
        anchors.rightMargin: apWin.ppp * 5
        anchors.verticalCenter: parent.verticalCenter
        spacing: apWin.ppp * 5
        visible: root.isEdit
        width: visible ? implicitWidth : 0

        Repeater {
            model: [{ glyph: "\uf040", action: "edit" }, { glyph: "\uf00d", action: "remove" }]
            Rectangle {
                width: height
                height: root.height - apWin.ppp * 10
                color: editArea.pressed ? apWin.color : "transparent"
                border.width: 1
                border.color: apWin.colorBorder
                Text {
                    anchors.centerIn: parent
                    text: modelData.glyph
                    font.family: fontKelmarith.name
                    font.pixelSize: Math.max(1, parent.height * 0.6)
                    color: apWin.colorText1
                }
                MouseArea {
                    id: editArea
                    anchors.fill: parent
                    onClicked: modelData.action === "edit" ? root.edit() : root.remove()
                }
            }
        }
    }
}
