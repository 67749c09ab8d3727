import QtQuick 2.5
import QtQuick.Controls 1.4
import AspectDesc 1.0
import "../controls"
import "../delegates"

// The aspects page: the orb preset (stored as soon as it is picked) and, per aspect, its colour
// and the orb every point brings to it. Edits go into a copy that Ok hands back; only the
// "Custom" preset keeps them, so only there can they be made.
Item {
    id: root

    property var newAspDesc: []
    property bool isEnable: false

    readonly property int columnCount: newAspDesc.length > 0 ? newAspDesc[0].errList.length : 0
    readonly property real rowsWidth: apWin.p * 12 + apWin.p * 3 + columnCount * apWin.p * 5
                                      + (columnCount + 1) * apWin.ppp * 5 + apWin.ppp * 10

    visible: false
    // The rows of this showing whose orb boxes are all made.
    property int rowsWithBoxes: 0
    // Whether the rows of this showing, or their orb boxes, are still being made (read by the tests).
    readonly property bool rowsBeingMade: rowFeeder.running || rowsWithBoxes < mAspDesk.count

    function show() {
        isEnable = aspDesc.indexType === 0
        typeBox.currentIndex = aspDesc.indexType
        visible = true
        initModelAspDesk()
    }

    // The rows go with the page, one per turn of the event loop as they came (all 180 orb boxes
    // at once would hold the window up): a showing makes a new set, and the boxes of a closed page
    // would hold a good part of the window's memory.
    function hide() {
        visible = false
        rowFeeder.stop()
        rowRemover.restart()
    }

    // The rows are made one per turn of the event loop (each holds an orb box per point, and all
    // of them at once would hold the window up); Ok hands back newAspDesc, whole from the start.
    function initModelAspDesk() {
        rowRemover.stop()
        mAspDesk.clear()
        rowsWithBoxes = 0
        mAspTitle.clear()
        rowFeeder.aspects = aspDesc.aspData
        newAspDesc = aspDesc.aspData
        rowFeeder.restart()
        mAspTitle.append({ "name": qsTr("Name"), "width": apWin.p * 12 })
        mAspTitle.append({ "name": qsTr("Color"), "width": apWin.p * 3 })
        var planets = aspDesc.listPlanet
        for (var j = 0; j < planets.length; ++j)
            mAspTitle.append({ "name": planets[j], "width": apWin.p * 5 })
        area.contentX = 0
        area.contentY = 0
    }

    function modelErrorChanged(id, planet, value) {
        var list = newAspDesc[id].errList
        for (var i = 0; i < list.length; ++i) {
            if (list[i].planet == planet)
                list[i].error = value
        }
    }

    function modelColorChanged(id, colorItem) {
        newAspDesc[id].color = colorItem
    }

    AspectDesc {
        id: aspDesc
        onDataChanged: {
            root.isEnable = aspDesc.indexType === 0
            root.initModelAspDesk()
        }
    }

    ListModel { id: mAspDesk }

    Timer {
        id: rowFeeder
        property var aspects: []
        // A Timer of interval 0 never fires again once repeating.
        interval: 1
        repeat: true
        onTriggered: {
            var i = mAspDesk.count
            if (i >= aspects.length) {
                stop()
                return
            }
            mAspDesk.append({ "idItem": i, "name": aspects[i].name, "angle": aspects[i].angle,
                              "color": aspects[i].color, "errList": aspects[i].errList })
            // In its place at once: until the next frame it would lie over the first row.
            rows.forceLayout()
        }
    }
    Timer {
        id: rowRemover
        interval: 1
        repeat: true
        onTriggered: {
            if (mAspDesk.count === 0) {
                stop()
                root.rowsWithBoxes = 0
                return
            }
            mAspDesk.remove(mAspDesk.count - 1)
            root.rowsWithBoxes = Math.min(root.rowsWithBoxes, mAspDesk.count)
        }
    }
    ListModel { id: mAspTitle }

    ShellWidget {
        anchors.fill: parent
        isBackground: false
        windowWidth: Math.min(root.rowsWidth + apWin.ppp * 40, root.width - apWin.ppp * 30)
        windowHeight: root.height - apWin.ppp * 30

        onClickedOk: {
            aspDesc.aspData = root.newAspDesc
            root.hide()
        }
        onClickedCancel: root.hide()

        Item {
            id: head
            width: parent.width
            height: typeBox.height

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Type:")
                color: apWin.colorText
                font.pixelSize: apWin.p
            }
            FormComboBox {
                id: typeBox
                objectName: "presetBox"
                anchors.right: parent.right
                width: Math.max(apWin.ppp * 150, apWin.p * 10)
                style: comboStl
                model: aspDesc.listType
                onActivated: aspDesc.indexType = index
            }
        }

        Rectangle {
            id: line
            anchors.top: head.bottom
            anchors.topMargin: apWin.ppp * 7
            width: parent.width
            height: apWin.ppp
            color: apWin.colorBorder1
        }

        Item {
            id: titles
            anchors.top: line.bottom
            anchors.topMargin: apWin.ppp * 7
            width: parent.width
            height: apWin.p * 2
            clip: true

            Row {
                x: apWin.ppp * 5 - area.contentX
                height: parent.height
                spacing: apWin.ppp * 5

                Repeater {
                    model: mAspTitle

                    Text {
                        width: model.width
                        height: parent.height
                        text: model.name
                        font.family: fontKelmarith.name
                        font.pixelSize: apWin.p
                        color: apWin.colorText
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                }
            }
        }

        ScrollArea {
            id: area
            objectName: "aspectArea"
            anchors.top: titles.bottom
            anchors.bottom: parent.bottom
            width: parent.width
            contentWidth: root.rowsWidth
            contentHeight: rows.height

            Column {
                id: rows
                width: root.rowsWidth

                Repeater {
                    model: mAspDesk

                    AspectPageDelegate {
                        width: rows.width
                        idItem: model.idItem
                        name: model.name
                        angle: model.angle
                        colorItem: model.color
                        errList: model.errList
                        isEnable: root.isEnable
                        onErrorChanged: root.modelErrorChanged(id, planet, value)
                        onColorEdited: root.modelColorChanged(id, colorName)
                        onBoxesMadeChanged: {
                            if (boxesMade)
                                ++root.rowsWithBoxes
                        }
                        Component.onCompleted: {
                            if (boxesMade)
                                ++root.rowsWithBoxes
                        }
                    }
                }
            }
        }
    }
}
