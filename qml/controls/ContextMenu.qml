import QtQuick 2.5

// Cut, Copy and Paste for the text input it is shown for. The buttons are made the first time
// it is shown and kept from then on: most starts never show it.
Rectangle {
    id: root

    property Item editor: null
    // Paste replaces the whole text instead of inserting at the cursor.
    property bool isClear: false

    signal close()

    width: apWin.p * 6
    height: apWin.ppp * 100
    color: apWin.colorDialog
    border.color: apWin.colorBorder
    border.width: apWin.ppp
    visible: false

    function show() {
        if (!editor)
            return
        var pos = editor.mapToItem(parent, 0, 0)
        x = pos.x
        y = pos.y
        apWin.needControlStyles()
        buttons.active = true
        visible = true
    }

    function hide() {
        if (!visible)
            return
        visible = false
        close()
    }

    // Escape closes it as a press elsewhere does; the field keeps its text and its focus.
    Shortcut {
        sequence: StandardKey.Cancel
        enabled: root.visible
        onActivated: root.hide()
    }

    Loader {
        id: buttons
        anchors.fill: parent
        anchors.margins: root.border.width
        active: false
        source: "ContextMenuButtons.qml"
        onLoaded: {
            item.editor = Qt.binding(function() { return root.editor })
            item.isClear = Qt.binding(function() { return root.isClear })
        }
    }

    Connections {
        target: buttons.item
        function onDone() { root.hide() }
    }
}
