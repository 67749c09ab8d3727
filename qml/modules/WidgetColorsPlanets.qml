import QtQuick 2.5
import QtQuick.Controls 1.4
import Planets 1.0
import "../controls"
import "../delegates"

// The point colours: the set in use ("Default" or "Custom", stored as soon as it is picked)
// and, for the custom set, one colour per point. Ok stores the colours; Cancel drops them.
Item {
    id: root

    // The rows as the set object gave them, with the colours edited here.
    property var colorPlanetsData: []
    readonly property bool isEnable: planets.indexType !== 0

    visible: false

    function show() {
        typeBox.currentIndex = planets.indexType
        visible = true
        rebuild()
    }

    function rebuild() {
        colorPlanetsData = planets.modelData
        mColorPlanets.clear()
        for (var i = 0; i < colorPlanetsData.length; ++i)
            mColorPlanets.append({ "idItem": i, "name": colorPlanetsData[i].name, "color": colorPlanetsData[i].color })
        list.contentY = 0
    }

    Planets { id: planets }

    ListModel { id: mColorPlanets }

    ShellWidget {
        anchors.fill: parent
        windowHeight: Math.min(apWin.ppp * 560, root.height - apWin.ppp * 20)

        onClickedOk: {
            planets.modelData = root.colorPlanetsData
            root.visible = false
        }
        onClickedCancel: root.visible = false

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
                objectName: "colorSetBox"
                anchors.right: parent.right
                width: apWin.p * 10
                style: comboStl
                model: planets.listType
                onActivated: {
                    planets.indexType = index
                    root.rebuild()
                }
            }
        }

        ListView {
            id: list
            objectName: "colorList"
            anchors.top: head.bottom
            anchors.topMargin: apWin.ppp * 10
            anchors.bottom: parent.bottom
            width: parent.width
            clip: true
            model: mColorPlanets
            delegate: ColorsPlanetsDelegate {
                width: ListView.view.width
                idItem: model.idItem
                name: model.name
                colorItem: model.color
                isEnable: root.isEnable
                onColorEdited: {
                    mColorPlanets.setProperty(id, "color", colorName)
                    root.colorPlanetsData[id].color = colorName
                }
            }
        }
    }
}
