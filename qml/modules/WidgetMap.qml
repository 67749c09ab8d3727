import QtQuick 2.5
import QtQuick.Controls 1.4
import AstroCustom 1.0
import GlobalEnums 1.0
import ProjectionOnMap 1.0
import "../controls"

// The map page: the astro-cartography map of the present moment over the left column, with the
// moment it shows and a Save button above it; on the right the background style and the page's
// own chart settings.
Item {
    id: widgetMap

    function hideAreaPlanet() {
        map.hideAreaPlanet()
    }

    Item {
        id: mapColumn
        anchors.left: parent.left
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: widgetMap.width - apWin.ppp * 10 - sidePanel.width

        Item {
            id: headRow
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, Math.max(map.contentWidth, dateRow.width + saveButton.width))
            height: apWin.p * 2

            Row {
                id: dateRow
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                spacing: apWin.ppp * 5
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Date (Current):")
                    color: apWin.colorText1
                    font.pixelSize: apWin.p
                }
                DateTimeEdit {
                    objectName: "mapDate"
                    width: apWin.ppp * 130
                    height: headRow.height
                    type: typeDate.dateTime
                    readOnly: true
                    value: map.dateTime
                }
            }

            Button {
                id: saveButton
                objectName: "mapSave"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Save")
                style: btnStl
                onClicked: map.save()
            }
        }

        ProjectionOnMap {
            id: map
            objectName: "projectionOnMap"
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.top: headRow.bottom
            anchors.topMargin: apWin.ppp * 5
            anchors.bottom: parent.bottom

            onOpenToolTip: {
                var place = map.mapToItem(apWin, pos.x, pos.y)
                toolTip.collumn = collumn
                toolTip.text = info
                toolTip.x = place.x + toolTip.width / 3
                toolTip.y = place.y
                toolTip.show()
            }
            onCloseToolTip: toolTip.hide()

            KeyFocusMark {}
        }
    }

    Column {
        id: sidePanel
        anchors.right: parent.right
        anchors.rightMargin: apWin.ppp * 5
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: apWin.ppp * 130
        spacing: apWin.ppp * 5

        ComboBox {
            objectName: "mapStyleCombo"
            width: parent.width
            height: apWin.p * 2
            style: comboStl
            model: map.listStyle
            // The map's style has no change signal: it changes only from here.
            Component.onCompleted: currentIndex = map.indexStyle
            onActivated: map.indexStyle = index
        }

        CustomAstroSetting {
            id: customPanel
            objectName: "mapCustomPanel"
            width: parent.width
            height: custom ? sidePanel.height - apWin.p * 2 - sidePanel.spacing : apWin.p * 2
            onDataChanged: mapCustom.changedData(id, checked)
            onActive: {
                mapCustom.custom = active
                map.updateSettings(active)
            }
        }
    }

    AstroCustom {
        id: mapCustom
        onDataUpdate: {
            if (mapCustom.custom)
                map.updateSettings(true)
        }
        Component.onCompleted: {
            init(GlobalEnums.Map)
            customPanel.common = mapCustom.common
            customPanel.moonSun = mapCustom.moonSun
            customPanel.inner = mapCustom.innerPlanets
            customPanel.outer = mapCustom.outerPlanets
            customPanel.other = mapCustom.otherPlanets
            customPanel.custom = mapCustom.custom
        }
    }
}
