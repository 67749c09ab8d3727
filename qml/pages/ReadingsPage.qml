import QtQuick 2.5
import "../modules"
import WindowCodes 1.0

// The readings page's module as its page holds it: apWin.ppp * 10 narrower than the page.
WidgetInfo {
    objectName: "widgetInfo"
    // Its controls take no focus and no keys while another page is shown.
    enabled: mainForm.currentPage === WindowCodes.WindowInfoPlanet
    width: parent.width - apWin.ppp * 10
    height: parent.height
    anchors.horizontalCenter: parent.horizontalCenter
}
