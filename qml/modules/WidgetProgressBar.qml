import QtQuick 2.5

// Progress of a download, with Cancel. A total of 0 or less is not known yet: the bar then
// sweeps instead of filling. The box itself is made the first time it is shown and kept from
// then on: most starts download nothing.
FocusScope {
    id: root

    property string textInfo
    property real value: 0
    property real totalValue: 100
    readonly property bool totalKnown: totalValue > 0

    signal cancel()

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
        source: "ProgressBarShell.qml"
        onLoaded: {
            item.textInfo = Qt.binding(function() { return root.textInfo })
            item.value = Qt.binding(function() { return root.value })
            item.totalValue = Qt.binding(function() { return root.totalValue })
        }
    }

    Connections {
        target: box.item
        function onClickedCancel() {
            root.hide()
            root.cancel()
        }
    }
}
