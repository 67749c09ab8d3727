import QtQuick 2.5
import "../modules"

// The print page's module as its page holds it: apWin.ppp * 10 narrower than the page.
WidgetPrint {
    objectName: "widgetPrint"
    width: parent.width - apWin.ppp * 10
    height: parent.height
    anchors.horizontalCenter: parent.horizontalCenter
}
