import QtQuick 2.9
import QtQuick.Controls 1.4
import ChooseCity 1.0
import "../controls"
import "../delegates"

// Picks a city by the first letters of its name and shows it on the world map. Ok hands a city
// picked since the page opened on with coordinate() (the time zone and the place names are read
// from the properties); without a pick Ok changes nothing.
ShellWidget {
    id: root

    property string country
    property string region
    property string city
    property double lat: 0
    property double lon: 0
    property string timeZone
    property bool picked: false
    // Enter came while the cities were still being read: the first result is picked once in.
    property bool pickWhenRead: false

    signal coordinate(string lat, string lon)

    visible: false
    focus: visible

    function show() {
        visible = true
        picked = false
        resultPanel.visible = false
        chooseCity.startUsing()
        chooseCity.searchCity(searchField.text)
        searchField.forceActiveFocus()
    }

    function hide() {
        visible = false
        pickWhenRead = false
        chooseCity.endUsing()
    }

    // Shows a city record (keys "city", "region", "country", "latitude", "longitude", "timeZone")
    // without opening the page.
    function initData(cityData) {
        showCity(cityData)
    }

    function showCity(record) {
        var latitude = Number(record.latitude)
        var longitude = Number(record.longitude)
        if (!isFinite(latitude))
            latitude = 0
        if (!isFinite(longitude))
            longitude = 0
        infoPlace.text = record.region === "" ? record.country : record.region + ", " + record.country
        infoLatitude.text = latitude === 0 ? "0 North"
                          : latitude > 0 ? latitude + " North" : Math.abs(latitude) + " South"
        infoLongitude.text = longitude === 0 ? "0 East"
                           : longitude > 0 ? longitude + " East" : Math.abs(longitude) + " West"
        country = record.country
        region = record.region
        city = record.city
        lat = latitude
        lon = longitude
        timeZone = record.timeZone
        searchField.text = record.city
    }

    function pick(index) {
        if (index < 0 || index >= cityModel.count)
            return
        showCity(cityModel.get(index))
        resultPanel.visible = false
        picked = true
    }

    onClickedOk: {
        if (picked)
            coordinate(String(lat), String(lon))
        hide()
    }
    onClickedCancel: hide()

    ChooseCity {
        id: chooseCity
        onCityDataChanged: {
            cityModel.clear()
            var cities = cityData
            for (var i = 0; i < cities.length; ++i) {
                var c = cities[i]
                cityModel.append({ idItem: i, city: c.city, listName: c.listName, region: c.region,
                                   country: c.country, latitude: c.latitude, longitude: c.longitude,
                                   timeZone: c.timeZone })
            }
            resultList.currentIndex = cities.length > 0 ? 0 : -1
            if (root.pickWhenRead) {
                root.pickWhenRead = false
                if (resultPanel.visible)
                    root.pick(resultList.currentIndex)
            }
        }
    }

    ListModel { id: cityModel }

    Column {
        id: column
        width: parent.width
        spacing: apWin.ppp * 7

        Image {
            id: map
            width: parent.width
            height: width / 1.78
            // Drawn at its shown size, off the GUI thread, once the page has its width: the
            // drawing of the whole map would hold the window up.
            source: width > 0 ? "qrc:///images/map-world.svg" : ""
            asynchronous: true
            sourceSize.width: width
            sourceSize.height: height
            fillMode: Image.PreserveAspectFit

            Rectangle {
                id: marker
                objectName: "cityMarker"
                property point centre: chooseCity.markerPosition(root.lat, root.lon, map.width, map.height)
                width: apWin.ppp * 10
                height: width
                radius: width / 2
                x: centre.x - width / 2
                y: centre.y - height / 2
                color: "#CB3686"
                border.width: 1
                border.color: "#CB3686"
            }
        }

        Rectangle {
            id: searchBox
            anchors.horizontalCenter: parent.horizontalCenter
            width: apWin.ppp * 350
            height: apWin.ppp * 25
            radius: apWin.ppp
            color: "transparent"
            border.width: 1
            border.color: searchField.activeFocus ? "#1775F5" : apWin.colorBorder

            TextInput {
                id: searchField
                objectName: "searchField"
                // Tab comes back here after the own cities or the list's buttons.
                activeFocusOnTab: true
                anchors.left: parent.left
                anchors.right: clearButton.left
                anchors.leftMargin: apWin.ppp * 5
                height: parent.height
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                selectByMouse: true
                color: apWin.colorText
                selectionColor: apWin.colorBorder
                font.pixelSize: apWin.p

                onTextChanged: {
                    if (root.visible)
                        chooseCity.searchCity(text)
                }
                // Only the user's typing opens or closes the list; a shown city puts its name
                // here without opening it.
                onTextEdited: {
                    resultPanel.visible = text !== ""
                    root.pickWhenRead = false
                }

                Keys.onUpPressed: {
                    if (resultPanel.visible && resultList.currentIndex > 0)
                        --resultList.currentIndex
                }
                Keys.onDownPressed: {
                    if (resultPanel.visible && resultList.currentIndex < cityModel.count - 1)
                        ++resultList.currentIndex
                }
                // With the list closed, Enter is the page's: Ok.
                Keys.onReturnPressed: {
                    if (resultPanel.visible && chooseCity.reading)
                        root.pickWhenRead = true
                    else if (resultPanel.visible)
                        root.pick(resultList.currentIndex)
                    else
                        event.accepted = false
                }
                // With the list closed, Enter is the page's: Ok.
                Keys.onEnterPressed: {
                    if (resultPanel.visible && chooseCity.reading)
                        root.pickWhenRead = true
                    else if (resultPanel.visible)
                        root.pick(resultList.currentIndex)
                    else
                        event.accepted = false
                }
            }

            Text {
                anchors.fill: searchField
                verticalAlignment: Text.AlignVCenter
                visible: searchField.text === ""
                text: qsTr("Search City")
                color: apWin.colorHint
                font.pixelSize: apWin.p
            }

            Text {
                id: clearButton
                objectName: "searchClear"
                anchors.right: parent.right
                width: height
                height: parent.height
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: "\uf00d"
                font.family: fontKelmarith.name
                font.pixelSize: apWin.p
                color: apWin.colorText1

                MouseArea {
                    anchors.fill: parent
                    onClicked: {
                        searchField.text = ""
                        resultPanel.visible = false
                        infoPlace.text = ""
                        infoLatitude.text = ""
                        infoLongitude.text = ""
                        searchField.forceActiveFocus()
                    }
                }
            }
        }

        Column {
            anchors.horizontalCenter: parent.horizontalCenter
            width: apWin.ppp * 350

            Text {
                id: infoPlace
                objectName: "infoPlace"
                textFormat: Text.PlainText
                width: parent.width
                color: apWin.colorText1
                font.pixelSize: apWin.p
                elide: Text.ElideRight
            }
            Text {
                id: infoLatitude
                objectName: "infoLatitude"
                width: parent.width
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            Text {
                id: infoLongitude
                objectName: "infoLongitude"
                width: parent.width
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
        }

        Button {
            objectName: "ownCitiesButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Own list of cities")
            style: btnStl
            onClicked: ownCities.show()
        }
    }

    WidgetListCity {
        id: ownCities
        objectName: "ownCityPage"
        parent: apWin
        anchors.fill: parent
        z: 6
        onCityChoice: {
            root.showCity(cityData)
            resultPanel.visible = false
            root.picked = true
        }
    }

    Rectangle {
        id: resultPanel
        objectName: "resultPanel"
        visible: false
        x: searchBox.x
        y: column.y + searchBox.y + searchBox.height + apWin.ppp * 15
        width: searchBox.width
        height: root.contentHeight - y - apWin.ppp * 10
        color: apWin.colorDialog
        border.width: 1
        border.color: apWin.colorBorder

        Text {
            anchors.centerIn: parent
            visible: cityModel.count === 0 && !chooseCity.reading
            text: qsTr("Nothing found")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }

        ListView {
            id: resultList
            objectName: "resultList"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            spacing: 5
            model: cityModel
            boundsBehavior: Flickable.StopAtBounds
            delegate: CityDelegate {
                width: resultList.width - (resultBar.visible ? resultBar.width : 0)
                idItem: model.idItem
                isCurrentItem: ListView.isCurrentItem
                // The city found by another name shows that name too: "Munich (München)".
                city: model.listName
                country: model.region === "" ? model.country : model.region + ", " + model.country
                onClicked: root.pick(idItem)
            }
            onCurrentIndexChanged: positionViewAtIndex(currentIndex, ListView.Contain)
            onContentYChanged: resultBar.show()
            onCountChanged: resultBar.show()
        }

        ScrollBarVertical {
            id: resultBar
            anchors.right: parent.right
            anchors.top: parent.top
            anchors.bottom: parent.bottom
            anchors.margins: 1
            flickable: resultList
        }
    }
}
