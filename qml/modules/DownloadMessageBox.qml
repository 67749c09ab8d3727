import QtQuick 2.5

// The message that a newer version exists, with the four choices of what to do about it. The box
// itself is made the first time it is shown and kept from then on: most starts never show it.
FocusScope {
    id: root

    property string textInfo
    property string textTitle
    // The pages of the update server; without one the two buttons that open them are hidden.
    property bool hasPages: true

    // -1 close, 0 manual download, 1 update now, 2 what is new
    signal clicked(int exec)

    function show() {
        apWin.needControlStyles()
        box.active = true
        visible = true
    }

    visible: false

    Loader {
        id: box
        anchors.fill: parent
        active: false
        source: "DownloadMessageBoxShell.qml"
        onLoaded: {
            item.textTitle = Qt.binding(function() { return root.textTitle })
            item.textInfo = Qt.binding(function() { return root.textInfo })
            item.hasPages = Qt.binding(function() { return root.hasPages })
        }
    }

    // Every choice but "what is new" closes the box before it goes out.
    Connections {
        target: box.item
        function onClicked(exec) {
            if (exec !== 2)
                root.visible = false
            root.clicked(exec)
        }
    }
}
