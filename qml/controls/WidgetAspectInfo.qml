import QtQuick 2.5

// The reading of a clicked aspect, in a frame over the whole window until Ok. It places itself
// in the main window, wherever a page declares it. The frame is made the first time it is shown
// and kept from then on: a start shows no reading.
Item {
    id: root

    property string text

    parent: apWin
    anchors.fill: parent
    z: 50
    visible: false

    function show() {
        apWin.needControlStyles()
        box.active = true
        box.item.showBeginText()
        visible = true
    }

    function hide() {
        visible = false
    }

    Loader {
        id: box
        anchors.fill: parent
        active: false
        source: "AspectInfoShell.qml"
        onLoaded: item.text = Qt.binding(function() { return root.text })
    }

    Connections {
        target: box.item
        function onClickedOk() { root.hide() }
        function onClosedByKey() { root.hide() }
    }
}
