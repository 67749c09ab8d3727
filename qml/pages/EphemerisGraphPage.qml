import QtQuick 2.5
import "../modules"

// The graphic ephemeris page's module as its page holds it.
WidgetEphemerisChart {
    anchors.fill: parent
    active: mainForm.currentPage === 3
}
