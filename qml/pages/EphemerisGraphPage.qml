import QtQuick 2.5
import "../modules"
import WindowCodes 1.0

// The graphic ephemeris page's module as its page holds it.
WidgetEphemerisChart {
    anchors.fill: parent
    active: mainForm.currentPage === WindowCodes.WindowEphemerisChart
}
