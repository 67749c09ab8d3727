import QtQuick 2.5
import "../modules"
import WindowCodes 1.0

// The aspects page's module as its page holds it.
WidgetAspectGrid {
    objectName: "widgetAspectGrid"
    anchors.fill: parent
    // Its controls take no focus and no keys while another page is shown.
    enabled: mainForm.currentPage === WindowCodes.WindowAspect
}
