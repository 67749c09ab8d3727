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
    // One text item per line, made once: the moment changes with every tick of the clock.
    Text {
        objectName: "line0"
        width: root.width
        visible: text !== ""
        text: root.dateTimeText
        color: apWin.colorText
        font.pixelSize: apWin.p
        wrapMode: Text.Wrap
    }
    Repeater {
        model: 3
        delegate: Text {
            objectName: "line" + (index + 1)
            width: root.width
            visible: text !== ""
            text: [root.placeText, root.latitudeText, root.longitudeText][index]
            // A place is named as its record names it, never as markup.
            textFormat: Text.PlainText
            color: apWin.colorText1
            font.pixelSize: apWin.p
            wrapMode: Text.Wrap
        }
    }
}
