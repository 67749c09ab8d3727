import QtQuick 2.5
import QtQuick.Controls 1.4

// Cut, Copy and Paste of a ContextMenu, on the text input it is shown for (editor). Made by the
// menu's loader the first time the menu is shown, which hands it the input and closes on done().
// A file of its own, so that the window's start does not read the controls module for buttons
// most starts never show.
Column {
    id: buttons

    property Item editor: null
    // Paste replaces the whole text instead of inserting at the cursor.
    property bool isClear: false

    // One of the three was pressed and has done its work.
    signal done()

    Button {
        width: parent.width
        height: parent.height / 3
        style: btnStl
        text: qsTr("Cut")
        enabled: buttons.editor !== null && buttons.editor.selectedText !== ""
        onClicked: {
            buttons.editor.cut()
            buttons.done()
        }
    }
    Button {
        width: parent.width
        height: parent.height / 3
        style: btnStl
        text: qsTr("Copy")
        enabled: buttons.editor !== null && buttons.editor.selectedText !== ""
        onClicked: {
            buttons.editor.copy()
            buttons.done()
        }
    }
    Button {
        width: parent.width
        height: parent.height / 3
        style: btnStl
        text: qsTr("Paste")
        enabled: buttons.editor !== null && buttons.editor.canPaste
        onClicked: {
            if (buttons.isClear)
                buttons.editor.text = ""
            buttons.editor.paste()
            buttons.done()
        }
    }
}
