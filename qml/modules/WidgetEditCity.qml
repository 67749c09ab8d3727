import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"

// The form of one own city: names, coordinates with their sides and the time zone. Ok hands
// the city on only when every field reads; otherwise the field says what is wrong.
ShellWidget {
    id: root

    property bool isEdit: false
    // Zone choices: maps with "id" and "text" (EditorCity.zoneList).
    property var zones: []
    // Every choice of the zone box before the filter: the empty one, a stored id the list does
    // not hold, then the zones.
    property var allZones: []
    // The id of the zone the user picked from the box (or the one the city has); empty for none.
    property string pickedZone: ""
    // True while the filter fills the box, whose index then follows the pick instead of making it.
    property bool filtering: false
    // Checks signed decimal degrees, as the list keeps them.
    property var validCoordinates: function(latitude, longitude) { return true }

    signal dataChanged(var cityData)

    // The zones may come in while the form is open: the choice made stays.
    onZonesChanged: if (visible) setZone(chosenZone())

    visible: false
    focus: visible
    // The own-city list below already dims the window.
    isBackground: false
    windowWidth: apWin.ppp * 500
    windowHeight: apWin.ppp * 420

    function show() {
        if (!isEdit) {
            cityField.text = ""
            regionField.text = ""
            countryField.text = ""
            latitudeField.text = ""
            longitudeField.text = ""
            latitudeSide.currentIndex = 0
            longitudeSide.currentIndex = 0
            setZone("")
        }
        for (var field of [cityField, countryField, latitudeField, longitudeField])
            field.errorText = ""
        zoneError.text = ""
        visible = true
        cityField.input.forceActiveFocus()
    }

    function hide() {
        visible = false
    }

    function setCityData(city) {
        cityField.text = city.city
        regionField.text = city.region
        countryField.text = city.country
        var latitude = Number(city.latitude)
        var longitude = Number(city.longitude)
        latitudeField.text = latitude < 0 ? String(-latitude) : city.latitude
        latitudeSide.currentIndex = latitude < 0 ? 1 : 0
        longitudeField.text = longitude < 0 ? String(-longitude) : city.longitude
        longitudeSide.currentIndex = longitude < 0 ? 0 : 1
        setZone(city.timeZone)
    }

    // A stored value that is no zone of the list (an offset kept by an older version) stays as
    // it is, shown as the first choice after the empty one. The filter is emptied.
    function setZone(id) {
        var choices = [{ id: "", text: qsTr("No time zone") }]
        if (id !== "" && !zones.some(function(zone) { return zone.id === id }))
            choices.push({ id: id, text: qsTr("As stored: %1").arg(id) })
        allZones = choices.concat(zones)
        pickedZone = id
        zoneFilter.text = ""
        showZones()
    }

    // How a zone meets the filter's key: 0 its city part (after the last "/", "_" read as a
    // blank) begins with the key or has a word that does, 1 the city part holds it elsewhere,
    // 2 the rest of its text holds it, -1 no match. "lord" finds Australia/Lord_Howe before
    // Asia/Qyzylorda, which holds it in its city part, and before zones that hold it only in
    // their region.
    function filterRank(zone, key) {
        var text = zone.text.toLowerCase().replace(/_/g, " ")
        var cityPart = zone.id.toLowerCase().replace(/_/g, " ")
        cityPart = cityPart.substring(cityPart.lastIndexOf("/") + 1)
        var inCity = cityPart.indexOf(key)
        if (inCity === 0 || cityPart.indexOf(" " + key) >= 0)
            return 0
        if (inCity > 0)
            return 1
        return text.indexOf(key) >= 0 ? 2 : -1
    }

    // The zones that meet the filter (any case), best first and in their order within a rank, the
    // empty choice always first. The filter only narrows the list: the box keeps the zone the
    // user picked, listed after the empty choice while the filter leaves it out. A filter that
    // leaves a single zone is the pick of that zone.
    function showZones() {
        var key = zoneFilter.text.trim().toLowerCase().replace(/_/g, " ")
        var shown = allZones
        if (key !== "") {
            var ranked = [[], [], []]
            for (var i = 1; i < allZones.length; ++i) {
                var rank = filterRank(allZones[i], key)
                if (rank >= 0)
                    ranked[rank].push(allZones[i])
            }
            var matches = ranked[0].concat(ranked[1], ranked[2])
            if (matches.length === 1)
                pickedZone = matches[0].id
            var kept = allZones.filter(function(zone, i) {
                return i > 0 && zone.id === pickedZone && matches.indexOf(zone) < 0
            })
            shown = [allZones[0]].concat(kept, matches)
        }
        var index = 0
        for (var j = 1; j < shown.length; ++j) {
            if (shown[j].id === pickedZone)
                index = j
        }
        filtering = true
        zoneCombo.choices = shown
        zoneCombo.currentIndex = index
        filtering = false
    }

    function chosenZone() {
        return pickedZone
    }

    function signedText(text, negative) {
        var value = Number(text.trim())
        return negative && value !== 0 ? String(-value) : String(value)
    }

    function accept() {
        var ok = true
        var required = [[cityField, qsTr("Enter the name of the city")],
                        [countryField, qsTr("Enter the country")]]
        for (var i = 0; i < required.length; ++i) {
            if (required[i][0].text.trim() === "") {
                required[i][0].errorText = required[i][1]
                ok = false
            }
        }
        var latitude = signedText(latitudeField.text, latitudeSide.currentIndex === 1)
        var longitude = signedText(longitudeField.text, longitudeSide.currentIndex === 0)
        if (latitudeField.text.trim() === "" || !root.validCoordinates(latitude, "0")) {
            latitudeField.errorText = qsTr("A latitude is a number of degrees from 0 to 90")
            ok = false
        }
        if (longitudeField.text.trim() === "" || !root.validCoordinates("0", longitude)) {
            longitudeField.errorText = qsTr("A longitude is a number of degrees from 0 to 180")
            ok = false
        }
        // Without a zone every birth in the city would be read at UTC +0.
        if (chosenZone() === "") {
            zoneError.text = qsTr("Choose the time zone of the city")
            ok = false
        }
        if (!ok)
            return
        dataChanged({ city: cityField.text.trim(), region: regionField.text.trim(),
                      country: countryField.text.trim(), latitude: latitude, longitude: longitude,
                      timeZone: chosenZone() })
        hide()
    }

    onClickedOk: accept()
    onClickedCancel: hide()

    Column {
        anchors.fill: parent
        spacing: apWin.ppp * 12

        Text {
            objectName: "editCityTitle"
            width: parent.width
            text: root.isEdit ? qsTr("Edit") : qsTr("Add new")
            color: apWin.color1
            font.pixelSize: apWin.h1
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
        }
        Rectangle { width: parent.width; height: 1; color: apWin.colorBorder }

        Grid {
            columns: 2
            columnSpacing: apWin.ppp * 10
            rowSpacing: apWin.ppp * 14
            verticalItemAlignment: Grid.AlignVCenter

            Text { text: qsTr("City"); color: apWin.colorText; font.pixelSize: apWin.p; width: apWin.ppp * 90 }
            FormTextField {
                id: cityField
                objectName: "cityNameField"
                width: apWin.ppp * 340
            }

            Text { text: qsTr("Region"); color: apWin.colorText; font.pixelSize: apWin.p }
            FormTextField {
                id: regionField
                objectName: "regionField"
                width: apWin.ppp * 340
            }

            Text { text: qsTr("Country"); color: apWin.colorText; font.pixelSize: apWin.p }
            FormTextField {
                id: countryField
                objectName: "countryField"
                width: apWin.ppp * 340
            }

            Text { text: qsTr("Latitude"); color: apWin.colorText; font.pixelSize: apWin.p }
            Row {
                spacing: apWin.ppp * 10
                FormTextField {
                    id: latitudeField
                    objectName: "latitudeField"
                    width: apWin.ppp * 260
                }
                FormComboBox {
                    id: latitudeSide
                    objectName: "latitudeSide"
                    width: apWin.ppp * 70
                    height: apWin.p * 2
                    style: comboStl
                    model: ["N", "S"]
                }
            }

            Text { text: qsTr("Longitude"); color: apWin.colorText; font.pixelSize: apWin.p }
            Row {
                spacing: apWin.ppp * 10
                FormTextField {
                    id: longitudeField
                    objectName: "longitudeField"
                    width: apWin.ppp * 260
                }
                FormComboBox {
                    id: longitudeSide
                    objectName: "longitudeSide"
                    width: apWin.ppp * 70
                    height: apWin.p * 2
                    style: comboStl
                    model: ["W", "E"]
                }
            }

            Text { text: qsTr("Timezone"); color: apWin.colorText; font.pixelSize: apWin.p }
            // A filter before the long list of zones; the error of the row shows below both.
            Item {
                width: apWin.ppp * 340
                height: apWin.p * 2

                Row {
                    spacing: apWin.ppp * 10
                    FormTextField {
                        id: zoneFilter
                        objectName: "zoneFilter"
                        width: apWin.ppp * 110
                        height: apWin.p * 2
                        Connections {
                            target: zoneFilter.input
                            function onTextEdited() {
                                zoneError.text = ""
                                root.showZones()
                            }
                        }

                        Text {
                            anchors.fill: parent
                            anchors.leftMargin: apWin.ppp * 5
                            verticalAlignment: Text.AlignVCenter
                            visible: zoneFilter.text === ""
                            text: qsTr("Filter")
                            color: apWin.colorHint
                            font.pixelSize: apWin.p
                        }
                    }
                    FormComboBox {
                        id: zoneCombo
                        objectName: "zoneCombo"
                        property var choices: []
                        width: apWin.ppp * 220
                        height: apWin.p * 2
                        style: comboStl
                        model: choices.map(function(zone) { return zone.text })
                        // Whatever moves the box but the filter is the user's pick.
                        onCurrentIndexChanged: {
                            if (!root.filtering && currentIndex >= 0 && currentIndex < choices.length)
                                root.pickedZone = choices[currentIndex].id
                        }
                        onActivated: zoneError.text = ""
                    }
                }

                Text {
                    id: zoneError
                    objectName: "zoneError"
                    anchors.top: parent.bottom
                    width: parent.width
                    visible: text !== ""
                    color: "#E04040"
                    font.pixelSize: apWin.h6
                    elide: Text.ElideRight
                }
            }
        }
    }
}
