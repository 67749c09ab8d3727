import QtQuick 2.5

// Overlay scroll bar of a flickable: shown on demand, gone two seconds later unless held or
// kept shown.
Item {
    id: root

    property Flickable flickable: null
    property real handleSize: 20
    readonly property bool isActive: handleMouse.pressed
    // A click on the track moves the handle there.
    property bool isLineActive: true
    // Stays while the content does not fit, for areas whose bar tells that there is more.
    property bool keepShown: false

    signal active(bool on)
    signal positionBeginning()
    signal positionEnd()

    readonly property real track: height - handleSize
    readonly property real range: flickable ? flickable.contentHeight - flickable.height : 0

    width: apWin.ppp * 12
    visible: false

    function isNeedVisible() {
        return flickable !== null && flickable.visibleArea.heightRatio < 1
    }

    function show() {
        if (!isNeedVisible()) {
            hide()
            return
        }
        visible = true
        hideTimer.restart()
    }

    function hide() {
        hideTimer.stop()
        visible = false
    }

    // Visible for one timer period even while the content fits.
    function start() {
        visible = true
        hideTimer.restart()
    }

    function scrollTo(handleY) {
        if (range <= 0 || track <= 0)
            return
        var y = Math.max(0, Math.min(track, handleY))
        flickable.contentY = y * range / track
    }

    onIsActiveChanged: active(isActive)

    Connections {
        target: root.flickable
        function onContentYChanged() {
            if (root.flickable.contentY <= 0)
                root.positionBeginning()
            if (root.flickable.contentY + root.flickable.height >= root.flickable.contentHeight - 1)
                root.positionEnd()
        }
    }

    Timer {
        id: hideTimer
        interval: 2000
        onTriggered: {
            if (handleMouse.pressed || (root.keepShown && root.isNeedVisible()))
                restart()
            else
                root.visible = false
        }
    }

    MouseArea {
        anchors.fill: parent
        enabled: root.isLineActive
        onClicked: root.scrollTo(mouse.y - root.handleSize / 2)
    }

    Rectangle {
        id: handle
        width: parent.width
        height: root.handleSize
        y: root.range > 0 && root.flickable ? root.flickable.contentY * root.track / root.range : 0
        radius: 5
        color: handleMouse.pressed ? "black" : "#aaa"
        opacity: root.flickable && root.flickable.moving ? 0.9 : 0.6
        Behavior on opacity {
            NumberAnimation { duration: 150 }
        }

        Text {
            // Decoration on the handle, which itself shows where the view stands.
            objectName: "scrollGrip"
            anchors.centerIn: parent
            text: "\uf07d"
            font.family: fontKelmarith.name
            font.pixelSize: Math.max(1, parent.width * 0.8)
            color: apWin.colorBorder1
        }

        MouseArea {
            id: handleMouse
            anchors.fill: parent
            property real grip: 0
            onPressed: grip = mouse.y
            onPositionChanged: root.scrollTo(mapToItem(root, mouse.x, mouse.y).y - grip)
        }
    }
}
