import QtQuick 2.5
import QtQuick.Controls 1.4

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
        sourceComponent: Column {
            Button {
                width: parent.width
                height: parent.height / 3
                style: btnStl
                text: qsTr("Cut")
                enabled: root.editor !== null && root.editor.selectedText !== ""
                onClicked: {
                    root.editor.cut()
                    root.hide()
                }
            }
            Button {
                width: parent.width
                height: parent.height / 3
                style: btnStl
                text: qsTr("Copy")
                enabled: root.editor !== null && root.editor.selectedText !== ""
                onClicked: {
                    root.editor.copy()
                    root.hide()
                }
            }
            Button {
                width: parent.width
                height: parent.height / 3
                style: btnStl
                text: qsTr("Paste")
                enabled: root.editor !== null && root.editor.canPaste
                onClicked: {
                    if (root.isClear)
                        root.editor.text = ""
                    root.editor.paste()
                    root.hide()
                }
            }
        }
    }
}
