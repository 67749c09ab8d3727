import QtQuick 2.5
import "../modules"

// The monthly ephemeris page's module as its page holds it.
WidgetEphemerisTable {
    anchors.fill: parent
    anchors.leftMargin: apWin.ppp * 5
    anchors.rightMargin: apWin.ppp * 5
}
