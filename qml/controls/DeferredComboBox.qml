import QtQuick 2.5

// A combo box of the first page that the window's first frame shows without making it: the
// controls' combo box builds an editor with selection handles and an edit menu, a menu with an
// item per entry and their styles, the most costly objects of that frame. Until shortly after
// the frame (apWin.firstPageComplete) only its face is drawn, as the window's combo box style
// draws a closed, enabled combo box without the keys (frame, arrow, current entry); then the
// combo box itself takes its place and its name (comboName), and stays. Made by the page it sits
// on, on the GUI thread. The combo box comes from a file of its own (StyledComboBox), as a
// mention of the controls module's types here would have the start read that module.
Item {
    id: root

    // Given to the combo box (in the window's combo box style): its entries, a list of texts,
    // and the chosen one.
    property var model
    property int currentIndex: 0
    // The object name of the combo box once made.
    property string comboName
    // The combo box once made, null before.
    readonly property Item comboBox: control.item

    // The user chose entry `index` (the combo box's own signal, passed on).
    signal activated(int index)

    // A pick in the combo box ends its binding to currentIndex: a change made elsewhere (a
    // question declined) still has to reach it.
    onCurrentIndexChanged: {
        if (control.item && control.item.currentIndex !== currentIndex)
            control.item.currentIndex = currentIndex
    }

    Loader {
        id: control
        anchors.fill: parent
        active: apWin.firstPageComplete
        source: "StyledComboBox.qml"
        onLoaded: {
            item.objectName = root.comboName
            item.model = Qt.binding(function() { return root.model })
            item.currentIndex = Qt.binding(function() { return root.currentIndex })
            item.activated.connect(root.activated)
        }
    }

    // The face: the style's frame and its label where the style's panel puts it (inside its
    // padding of 6 and 4 pixels).
    Item {
        anchors.fill: parent
        visible: control.status !== Loader.Ready

        Loader {
            readonly property Item comboBox: null
            anchors.fill: parent
            sourceComponent: rectangleComboBox
        }
        Text {
            x: 6
            y: 4
            width: parent.width - 12
            height: parent.height - 8
            text: root.model && root.currentIndex >= 0 && root.currentIndex < root.model.length
                  ? root.model[root.currentIndex] : ""
            font.pixelSize: apWin.p
            color: apWin.colorText1
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignLeft
            verticalAlignment: Text.AlignVCenter
            clip: true
        }
    }
}
