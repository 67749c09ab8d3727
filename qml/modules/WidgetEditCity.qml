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
    // Checks signed decimal degrees, as the list keeps them.
    property var validCoordinates: function(latitude, longitude) { return true }

    signal dataChanged(var cityData)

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
    // it is, shown as the first choice.
    function setZone(id) {
        var choices = [{ id: "", text: qsTr("No time zone") }]
        var index = 0
        if (id !== "" && !zones.some(function(zone) { return zone.id === id }))
            choices.push({ id: id, text: qsTr("As stored: %1").arg(id) })
        choices = choices.concat(zones)
        for (var i = 0; i < choices.length; ++i) {
            if (choices[i].id === id)
                index = i
        }
        zoneCombo.choices = choices
        zoneCombo.currentIndex = index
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
        if (!ok)
            return
        dataChanged({ city: cityField.text.trim(), region: regionField.text.trim(),
                      country: countryField.text.trim(), latitude: latitude, longitude: longitude,
                      timeZone: zoneCombo.choices[zoneCombo.currentIndex].id })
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
                nextField: regionField
            }

            Text { text: qsTr("Region"); color: apWin.colorText; font.pixelSize: apWin.p }
            FormTextField {
                id: regionField
                objectName: "regionField"
                width: apWin.ppp * 340
                nextField: countryField
            }

            Text { text: qsTr("Country"); color: apWin.colorText; font.pixelSize: apWin.p }
            FormTextField {
                id: countryField
                objectName: "countryField"
                width: apWin.ppp * 340
                nextField: latitudeField
            }

            Text { text: qsTr("Latitude"); color: apWin.colorText; font.pixelSize: apWin.p }
            Row {
                spacing: apWin.ppp * 10
                FormTextField {
                    id: latitudeField
                    objectName: "latitudeField"
                    width: apWin.ppp * 260
                    nextField: longitudeField
                }
                ComboBox {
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
                    nextField: cityField
                }
                ComboBox {
                    id: longitudeSide
                    objectName: "longitudeSide"
                    width: apWin.ppp * 70
                    height: apWin.p * 2
                    style: comboStl
                    model: ["W", "E"]
                }
            }

            Text { text: qsTr("Timezone"); color: apWin.colorText; font.pixelSize: apWin.p }
            ComboBox {
                id: zoneCombo
                objectName: "zoneCombo"
                property var choices: []
                width: apWin.ppp * 340
                height: apWin.p * 2
                style: comboStl
                model: choices.map(function(zone) { return zone.text })
            }
        }
    }
}
