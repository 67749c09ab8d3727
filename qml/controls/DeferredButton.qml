import QtQuick 2.5

// A push button of the first page that the window's first frame shows without making it: the
// controls module's button brings that module and its styles, which the first frame needs for
// nothing else. Until shortly after the frame (apWin.firstPageComplete) only its face is drawn,
// as the window's button style draws an enabled button the pointer is not on (background and
// label); then the button itself (StyledButton, a file of its own so that nothing here mentions
// the module's types) takes its place and its name (buttonName), and stays. Made by the page it
// sits on, on the GUI thread.
Item {
    id: root

    property string text
    // The object name of the button once made.
    property string buttonName
    // The button once made, null before.
    readonly property Item button: control.item

    // The button was pressed (its own signal, passed on).
    signal clicked()

    Loader {
        id: control
        anchors.fill: parent
        active: apWin.firstPageComplete
        source: "StyledButton.qml"
        onLoaded: {
            item.objectName = root.buttonName
            item.text = Qt.binding(function() { return root.text })
            item.clicked.connect(root.clicked)
        }
    }

    // The face: the style's background and its label where the style's panel puts it (inside its
    // padding of 4 pixels).
    ButtonBackground {
        anchors.fill: parent
        visible: control.status !== Loader.Ready

        ButtonLabel {
            x: 4
            y: 4
            width: parent.width - 8
            height: parent.height - 8
            text: root.text
        }
    }
}
