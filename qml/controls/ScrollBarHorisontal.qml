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

    readonly property real track: width - handleSize
    readonly property real range: flickable ? flickable.contentWidth - flickable.width : 0

    height: apWin.ppp * 12
    visible: false

    function isNeedVisible() {
        return flickable !== null && flickable.visibleArea.widthRatio < 1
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

    function scrollTo(handleX) {
        if (range <= 0 || track <= 0)
            return
        var x = Math.max(0, Math.min(track, handleX))
        flickable.contentX = x * range / track
    }

    onIsActiveChanged: active(isActive)

    Connections {
        target: root.flickable
        function onContentXChanged() {
            if (root.flickable.contentX <= 0)
                root.positionBeginning()
            if (root.flickable.contentX + root.flickable.width >= root.flickable.contentWidth - 1)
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
        onClicked: root.scrollTo(mouse.x - root.handleSize / 2)
    }

    Rectangle {
        id: handle
        height: parent.height
        width: root.handleSize
        x: root.range > 0 && root.flickable ? root.flickable.contentX * root.track / root.range : 0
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
            text: "\uf07e"
            font.family: fontKelmarith.name
            font.pixelSize: Math.max(1, parent.height * 0.8)
            color: apWin.colorBorder1
        }

        MouseArea {
            id: handleMouse
            anchors.fill: parent
            property real grip: 0
            onPressed: grip = mouse.x
            onPositionChanged: root.scrollTo(mapToItem(root, mouse.x, mouse.y).x - grip)
        }
    }
}
