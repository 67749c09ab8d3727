import QtQuick 2.5

// What the wheel page says about one chart: its caption, moment with UTC offset, place and
// coordinates, one line each. Empty lines take no room.
Column {
    id: root

    property string caption
    property string dateTimeText
    property string placeText
    property string latitudeText
    property string longitudeText

    spacing: apWin.ppp * 2

    Text {
        objectName: "caption"
        width: root.width
        visible: text !== ""
        text: root.caption
        color: apWin.colorText
        font.pixelSize: apWin.h1
        font.bold: true
        elide: Text.ElideRight
    }
    Repeater {
        model: [root.dateTimeText, root.placeText, root.latitudeText, root.longitudeText]
        delegate: Text {
            objectName: "line" + index
            width: root.width
            visible: text !== ""
            text: modelData
            color: index === 0 ? apWin.colorText : apWin.colorText1
            font.pixelSize: apWin.p
            wrapMode: Text.Wrap
        }
    }
}
