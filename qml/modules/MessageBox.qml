import QtQuick 2.5

// Message with up to three buttons; a button without text is left out. Any button closes it.
// Enter presses the right-hand button, Escape the cancel button, or closes a box without one.
// The box itself is made the first time it is shown and kept from then on: the window holds
// several that most starts never show, and a start should not build their buttons.
FocusScope {
    id: root

    property string textBtnOk: qsTr("Ok")
    property string textBtnCancel
    property string textBtnAdditional
    property string textInfo
    // How textInfo is read: markup the program wrote (the default), or plain text, whose line
    // breaks stand and whose markup-like characters (a file's name) are shown as they are.
    property int textFormat: Text.RichText
    property string textTitle

    signal cancel()
    signal ok()
    signal additional()

    function show() {
        apWin.needControlStyles()
        box.active = true
        visible = true
    }
    function hide() {
        visible = false
    }

    visible: false

    Loader {
        id: box
        anchors.fill: parent
        active: false
        source: "MessageBoxShell.qml"
        onLoaded: {
            item.textTitle = Qt.binding(function() { return root.textTitle })
            item.textInfo = Qt.binding(function() { return root.textInfo })
            item.textFormat = Qt.binding(function() { return root.textFormat })
            item.textBtnOk = Qt.binding(function() { return root.textBtnOk })
            item.textBtnCancel = Qt.binding(function() { return root.textBtnCancel })
            item.textBtnAdditional = Qt.binding(function() { return root.textBtnAdditional })
        }
    }

    // Any button closes the box before its signal goes out.
    Connections {
        target: box.item
        function onCancel() {
            root.hide()
            root.cancel()
        }
        function onOk() {
            root.hide()
            root.ok()
        }
        function onAdditional() {
            root.hide()
            root.additional()
        }
        function onClosedByKey() { root.hide() }
    }
}
