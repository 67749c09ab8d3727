import QtQuick 2.5
import QtQuick.Window 2.2

// A page's own "Custom:" chart settings: a toggle that opens the compact switches below it.
// The page stores every switch and the toggle as they change.
Item {
    id: root

    property var common
    property var moonSun
    property var inner
    property var outer
    property var other
    property bool custom: false

    signal dataChanged(int id, bool checked)
    signal active(bool active)

    function applyToggle() {
        // The switches are made the first time the block opens and kept from then on.
        if (toggle.checked)
            switches.active = true
        root.custom = toggle.checked
        root.state = toggle.checked ? "openAstro" : ""
        root.active(toggle.checked)
    }

    function scrollBy(step) {
        flick.contentY = Math.max(0, Math.min(flick.contentY + step, flick.contentHeight - flick.height))
    }

    onCustomChanged: {
        if (toggle.checked !== custom) {
            toggle.checked = custom
            applyToggle()
        }
    }

    Item {
        id: head
        width: parent.width
        height: apWin.p * 2

        Text {
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Custom:")
            color: apWin.colorText
            font.pixelSize: apWin.p
        }
        MCheckBox {
            id: toggle
            objectName: "customToggle"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            height: parent.height
            width: height * 2.5
            checked: false
            onClicked: root.applyToggle()
        }
    }

    Item {
        id: area
        anchors.top: head.bottom
        anchors.topMargin: apWin.ppp * 15
        width: parent.width
        height: 0
        // Closed, the switches are out of Tab's way.
        enabled: root.custom

        // The scroll arrows, as the switches, are made the first time the block opens: closed,
        // they are transparent, and their glyph's size is one no other part of the page uses
        // (a font set up for nothing shown).
        Loader {
            id: arrowUp
            anchors.top: parent.top
            anchors.horizontalCenter: parent.horizontalCenter
            width: apWin.ppp * 20
            height: apWin.ppp * 20
            opacity: 0
            visible: flick.contentY > 0
            active: switches.active
            sourceComponent: PointWay {
                type: typePoint.up
                onPressButton: root.scrollBy(-apWin.ppp * 10)
                onClikedButton: root.scrollBy(-apWin.ppp * 20)
            }
        }

        Flickable {
            id: flick
            anchors.centerIn: parent
            width: parent.width
            height: contentHeight <= area.height ? area.height : Math.max(0, area.height - apWin.ppp * 30)
            contentWidth: width
            contentHeight: switches.height + 2 * switches.y
            clip: true
            flickableDirection: Flickable.VerticalFlick

            // The switch that takes the keyboard focus is scrolled into view.
            Connections {
                target: flick.Window.window
                function onActiveFocusItemChanged() {
                    var focused = flick.Window.activeFocusItem
                    var at = focused
                    while (at && at !== switches)
                        at = at.parent
                    if (!at)
                        return
                    // With the margin above and below, so that the focus mark shows whole.
                    var top = focused.mapToItem(switches, 0, 0).y
                    var bottom = top + focused.height + 2 * switches.y
                    if (top < flick.contentY)
                        flick.contentY = top
                    else if (bottom > flick.contentY + flick.height)
                        flick.contentY = Math.min(bottom - flick.height,
                                                  Math.max(0, flick.contentHeight - flick.height))
                }
            }

            Loader {
                id: switches
                // Inside the clip by the width of the focus mark, so that the mark around a
                // focused switch stays whole.
                x: Math.max(3, apWin.ppp * 3)
                y: x
                width: flick.width - 2 * x
                // Closed, nothing shows the switches: a start builds none of them.
                active: false
                sourceComponent: Component {
                    AstroSetting {
                        useLabel: true
                        common: root.common
                        moonSun: root.moonSun
                        inner: root.inner
                        outer: root.outer
                        other: root.other
                        onDataChanged: root.dataChanged(id, checked)
                    }
                }
            }
        }

        Loader {
            id: arrowDown
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: apWin.ppp * 20
            height: apWin.ppp * 20
            opacity: 0
            visible: flick.contentY + flick.height < flick.contentHeight - 1
            active: switches.active
            sourceComponent: PointWay {
                type: typePoint.down
                onPressButton: root.scrollBy(apWin.ppp * 10)
                onClikedButton: root.scrollBy(apWin.ppp * 20)
            }
        }
    }

    states: State {
        name: "openAstro"
        PropertyChanges { target: area; height: root.height - head.height - apWin.ppp * 25 }
        PropertyChanges { target: arrowUp; opacity: 1 }
        PropertyChanges { target: arrowDown; opacity: 1 }
    }

    transitions: Transition {
        NumberAnimation { properties: "height"; duration: 200; easing.type: Easing.InOutQuad }
        NumberAnimation { properties: "opacity"; duration: 300; easing.type: Easing.InExpo }
    }
}
