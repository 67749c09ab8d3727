import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Dialogs 1.2
import "../controls"

// One aspect of the aspects page: glyph, name and angle, its colour, and one orb per point.
// Colour and orbs can be edited only while the preset keeps edits ("Custom").
Rectangle {
    id: root

    property int idItem
    property string name
    property string angle: "0"
    property string colorItem: "#fff"
    property bool isEnable: false
    // The orbs: a list of {planet, error}.
    property var errList
    // The orb boxes made so far; all of them once boxesMade.
    property int boxesLoaded: 0
    // (The orbs come as a list model from the page's rows, as a plain list elsewhere.)
    readonly property int boxCount: !errList ? 0 : errList.count !== undefined ? errList.count : errList.length
    readonly property bool boxesMade: boxesLoaded >= boxCount

    signal errorChanged(int id, string planet, double value)
    signal colorEdited(int id, string colorName)

    height: apWin.ppp * 50
    color: idItem % 2 === 0 ? apWin.colorDialog : apWin.color

    // Laid out at once, not at the next frame: the boxes are made between frames, and one made
    // before its place was set would lie over the name and catch a click meant for what is shown.
    Component.onCompleted: parts.forceLayout()

    Row {
        id: parts
        anchors.verticalCenter: parent.verticalCenter
        x: apWin.ppp * 5
        spacing: apWin.ppp * 5

        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: apWin.p * 12
            text: root.name + " (" + root.angle + ")"
            font.family: fontKelmarith.name
            font.pixelSize: apWin.p
            color: apWin.colorText
            wrapMode: Text.WordWrap
        }

        Button {
            objectName: "aspectColorButton"
            anchors.verticalCenter: parent.verticalCenter
            width: apWin.p * 3
            text: root.colorItem
            style: btnStlColor
            enabled: root.isEnable
            onClicked: chooser.open()
        }

        // Each orb box is made on its own, in the window's spare time between frames: a row's
        // boxes made at once would hold the window up for a good part of a second. Each has its
        // place from the start (the row passes over a Loader of no height), since the boxes come
        // in no set order: a box made later would otherwise push aside those already shown.
        Repeater {
            model: root.errList

            Loader {
                anchors.verticalCenter: parent.verticalCenter
                width: apWin.p * 5
                height: apWin.p * 2
                asynchronous: true
                onLoaded: ++root.boxesLoaded
                sourceComponent: NumberBox {
                    objectName: "orbBox"
                    property bool ready: false
                    width: apWin.p * 5
                    height: apWin.p * 2
                    decimals: 1
                    stepSize: 0.1
                    minimumValue: 0
                    maximumValue: 99
                    value: model.error
                    enabled: root.isEnable
                    onValueChanged: {
                        if (ready)
                            root.errorChanged(root.idItem, String(model.planet), value)
                    }
                    Component.onCompleted: ready = true
                }
            }
        }
    }

    ColorDialog {
        id: chooser
        title: qsTr("Please choose a color")
        color: root.colorItem
        onAccepted: {
            root.colorItem = chooser.color.toString()
            root.colorEdited(root.idItem, root.colorItem)
        }
    }
}
