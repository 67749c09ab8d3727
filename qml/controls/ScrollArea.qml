import QtQuick 2.5
import QtQuick.Window 2.2

// Clipped flickable area whose scroll bars show up while the content moves.
// Neither or both of the flags: the direction follows the content. A control inside that takes
// the keyboard focus (Tab) is scrolled into view, so that the keys never work on a hidden control.
Item {
    id: root

    default property alias contentItem: flick.flickableData
    property alias contentWidth: flick.contentWidth
    property alias contentHeight: flick.contentHeight
    property alias contentX: flick.contentX
    property alias contentY: flick.contentY
    property bool horizontalScroll: false
    property bool verticalScroll: false

    readonly property Item focusedItem: Window.activeFocusItem
    onFocusedItemChanged: showFocused()

    function holds(item) {
        for (var at = item; at; at = at.parent) {
            if (at === flick.contentItem)
                return true
        }
        return false
    }

    // The smallest move of the content that shows the whole control, with a margin; a control
    // larger than the area shows its start.
    function showFocused() {
        var item = focusedItem
        if (!item || !holds(item))
            return
        var margin = apWin.ppp * 10
        var shown = item.mapToItem(flick.contentItem, 0, 0, item.width, item.height)
        var scrolled = function(start, length, position, view, total) {
            var wanted = position
            if (start - margin < position || length + 2 * margin > view)
                wanted = start - margin
            else if (start + length + margin > position + view)
                wanted = start + length + margin - view
            return Math.min(Math.max(0, total - view), Math.max(0, wanted))
        }
        flick.contentY = scrolled(shown.y, shown.height, flick.contentY, flick.height, flick.contentHeight)
        flick.contentX = scrolled(shown.x, shown.width, flick.contentX, flick.width, flick.contentWidth)
    }

    Flickable {
        id: flick
        anchors.fill: parent
        clip: true
        flickableDirection: root.horizontalScroll === root.verticalScroll ? Flickable.AutoFlickDirection
                          : root.horizontalScroll ? Flickable.HorizontalFlick : Flickable.VerticalFlick
        onContentYChanged: verticalBar.show()
        onContentXChanged: horizontalBar.show()
    }

    ScrollBarVertical {
        id: verticalBar
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.bottomMargin: horizontalBar.isNeedVisible() ? horizontalBar.height : 0
        flickable: flick
        handleSize: apWin.ppp * 50
        isLineActive: false
    }

    ScrollBarHorisontal {
        id: horizontalBar
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.rightMargin: verticalBar.isNeedVisible() ? verticalBar.width : 0
        flickable: flick
        handleSize: apWin.ppp * 50
        isLineActive: false
    }
}
