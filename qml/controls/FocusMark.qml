import QtQuick 2.5

// The mark of the control that holds the keyboard focus: a frame in the window's blue just
// outside `target` (its parent unless set), shown while the target has the active focus, so
// that Tab and Shift+Tab show where they went. It takes no presses.
Rectangle {
    objectName: "focusMark"
    property Item target: parent
    anchors.fill: parent
    anchors.margins: -Math.max(2, apWin.ppp * 2)
    color: "transparent"
    border.color: "#3D8BFF"
    border.width: Math.max(2, apWin.ppp * 2)
    visible: target !== null && target.activeFocus
}
