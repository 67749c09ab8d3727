import QtQuick 2.5

// One entry of the recent data: names above, times and dates below.
Rectangle {
    id: root

    property int idItem: -1
    property bool isCurrentItem: false
    property string name
    property string dateTime

    signal clicked()
    signal doubleClicked()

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
        anchors.fill: parent
        anchors.leftMargin: apWin.ppp * 5
        anchors.rightMargin: apWin.ppp * 5

        Text {
            width: parent.width
            height: root.height * 0.6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignBottom
            text: root.name
            // Names are what their owners typed, never markup.
            textFormat: Text.PlainText
            color: apWin.colorText
            font.pixelSize: Math.max(1, height * 0.6)
            elide: Text.ElideRight
        }
        Text {
            width: parent.width
            height: root.height * 0.4
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignTop
            text: root.dateTime
            color: apWin.colorText1
            font.pixelSize: Math.max(1, height * 0.6)
            elide: Text.ElideRight
        }
    }
}
