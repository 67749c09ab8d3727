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
        zoneFilter.text = ""
        showZones(id)
    }

    // The zones whose text holds the filter (any case), the empty choice always first; the zone
    // with id stays chosen while it is shown, else the first match is (the empty choice without
    // a filter).
    function showZones(id) {
        var key = zoneFilter.text.trim().toLowerCase()
        var shown = allZones.filter(function(zone, i) {
            return i === 0 || key === "" || zone.text.toLowerCase().indexOf(key) >= 0
        })
        var index = key !== "" && shown.length > 1 ? 1 : 0
        for (var i = 1; i < shown.length; ++i) {
            if (shown[i].id === id)
                index = i
        }
        zoneCombo.choices = shown
        zoneCombo.currentIndex = index
    }

    function chosenZone() {
        return zoneCombo.currentIndex >= 0 && zoneCombo.currentIndex < zoneCombo.choices.length
                ? zoneCombo.choices[zoneCombo.currentIndex].id : ""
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
                                root.showZones(root.chosenZone())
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
