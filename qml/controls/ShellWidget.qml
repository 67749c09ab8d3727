import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Window 2.2
import SoftShadow 1.0
import TabFence 1.0

// Frame of every dialog of the window: a centred box over a layer that keeps clicks and wheel
// turns from the items below, with "Cancel" and "Ok" at the bottom. Shown, it takes the keyboard
// focus (handing it back when it goes): Enter presses the button that holds the keys, else its
// default button, Escape its cancel button; a box without a cancel button just closes on Escape
// (closeByKey()). Tab and Shift+Tab go round its own controls only while it is shown.
FocusScope {
    id: root

    default property alias contentItem: content.data
    readonly property alias contentWidth: content.width
    readonly property alias contentHeight: content.height
    property real windowWidth: apWin.ppp * 450
    property real windowHeight: apWin.ppp * 460
    // Dims the window behind the box.
    property bool isBackground: true
    property bool useOk: true
    property bool useCancel: true

    // The buttons Enter and Escape press; a box with buttons of its own names them.
    property Item defaultButton: shellOkButton
    property Item cancelButton: shellCancelButton
    // The item that had the focus before the box came up, to have it back.
    property Item focusBefore: null

    signal clickedOk()
    signal clickedCancel()

    // Enter: the push button of the box that holds the keys, else the default button when it is
    // there to be pressed.
    function pressDefault() {
        var focused = apWin.focusedPushButton()
        if (focused !== null && isInside(focused)) {
            focused.clicked()
            return true
        }
        if (!isPressable(defaultButton))
            return false
        defaultButton.clicked()
        return true
    }

    // Escape: the cancel button, else the box closes by itself.
    function pressCancel() {
        if (isPressable(cancelButton))
            cancelButton.clicked()
        else
            closeByKey()
        return true
    }

    // What Escape does to a box without a cancel button; a box that can be closed says how.
    function closeByKey() {
    }

    function isPressable(button) {
        return button !== null && button.visible && button.enabled
    }

    function takeFocus() {
        var current = Window.activeFocusItem
        if (current && current !== root && current.visible && !isInside(current))
            focusBefore = current
        forceActiveFocus()
    }

    // After the bindings that follow the box's closing have settled (a page coming back), the
    // focus goes back where it was, else to the window, so that keys keep reaching a control. A
    // box inside another box leaves the keys with the outer box itself, which answers no key of
    // its controls: that counts as no focus either.
    function giveFocusBack() {
        if (root.visible)
            return
        var current = Window.activeFocusItem
        if (current && current.visible && !encloses(current, root))
            return
        if (focusBefore && focusBefore.visible)
            focusBefore.forceActiveFocus()
        else
            apWin.forceActiveFocus()
    }

    function encloses(outer, item) {
        for (var parentItem = item; parentItem; parentItem = parentItem.parent) {
            if (parentItem === outer)
                return true
        }
        return false
    }

    function isInside(item) {
        for (var parentItem = item; parentItem; parentItem = parentItem.parent) {
            if (parentItem === root)
                return true
        }
        return false
    }

    onVisibleChanged: {
        if (visible)
            takeFocus()
        else
            Qt.callLater(giveFocusBack)
    }

    TabFence { area: root }

    Keys.onReturnPressed: event.accepted = root.pressDefault()
    Keys.onEnterPressed: event.accepted = root.pressDefault()
    Keys.onEscapePressed: event.accepted = root.pressCancel()

    Rectangle {
        anchors.fill: parent
        color: "white"
        opacity: root.isBackground ? 0.1 : 0
    }

    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: wheel.accepted = true
    }

    SoftShadow {
        anchors.fill: box
        anchors.margins: -blurRadius
        blurRadius: 20
        spread: 0.2
        cornerRadius: 30
    }

    Rectangle {
        id: box
        anchors.centerIn: parent
        width: root.windowWidth
        height: root.windowHeight
        color: apWin.colorDialog
        radius: apWin.ppp
        border.color: apWin.colorBorder

        Column {
            anchors.fill: parent
            anchors.margins: apWin.ppp * 20
            spacing: apWin.ppp * 7

            Item {
                id: content
                width: parent.width
                height: parent.height - (buttons.visible ? buttons.height + parent.spacing : 0)
            }

            Row {
                id: buttons
                anchors.right: parent.right
                spacing: apWin.ppp * 10
                visible: root.useOk || root.useCancel

                Button {
                    id: shellCancelButton
                    objectName: "shellCancel"
                    text: qsTr("Cancel")
                    style: btnStl
                    visible: root.useCancel
                    onClicked: root.clickedCancel()
                }
                Button {
                    id: shellOkButton
                    objectName: "shellOk"
                    text: qsTr("Ok")
                    style: btnStl
                    visible: root.useOk
                    onClicked: root.clickedOk()
                }
            }
        }
    }
}
