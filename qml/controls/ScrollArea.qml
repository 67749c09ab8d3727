import QtQuick 2.5

// Clipped flickable area whose scroll bars show up while the content moves.
// Neither or both of the flags: the direction follows the content.
Item {
    id: root

    default property alias contentItem: flick.flickableData
    property alias contentWidth: flick.contentWidth
    property alias contentHeight: flick.contentHeight
    property alias contentX: flick.contentX
    property alias contentY: flick.contentY
    property bool horizontalScroll: false
    property bool verticalScroll: false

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
