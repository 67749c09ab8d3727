import QtQuick 2.5
import "../modules"

// The map page's module as its page holds it: apWin.ppp * 10 narrower than the page.
WidgetMap {
    anchors.left: parent.left
    anchors.top: parent.top
    anchors.bottom: parent.bottom
    width: parent.width - apWin.ppp * 10
}
