import QtQuick 2.5
import QtQuick.Controls 1.4
import "../js/inputFilters.js" as Filters
import "../modules"

// A place: latitude and longitude with their sides, its time zone and offset, and the city
// chooser that fills them all from a city.
Item {
    id: root

    property alias latitudeData: latitudeInput.text
    property alias longitudeData: longitudeInput.text
    // 0 "N", 1 "S"
    property alias latitudeSide: latitudeCombo.currentIndex
    // 0 "W", 1 "E"
    property alias longitudeSide: longitudeCombo.currentIndex
    property alias utc: comboTimeZone.currentUtc
    // The city chooser is open over the page.
    readonly property bool chooserOpen: chooserLoader.item !== null && chooserLoader.item.visible
    property string country
    property string region
    property string city
    // The moment the offset is taken for, as texts in the user's date order.
    property string date
    property string time
    property string timeZone
    // The offset was set by hand: a change of the moment leaves it alone.
    property bool useUtc: false

    signal closeExtraWindow()
    signal focusPositionChanged(real pos)

    function enabledTimeZone(on) {
        comboTimeZone.enabled = on
    }

    // Without a zone there is nothing to take the offset from: it stays as it is.
    function updateUtc() {
        if (!useUtc && timeZone !== "")
            utc = comboTimeZone.timeZoneToUtc(timeZone, date, time)
    }

    // What to tell about a birth time in this place's zone (see TimeZone.civilTimeNote).
    function civilTimeNote(dateText, timeText) {
        return timeZone === "" ? "" : comboTimeZone.civilTimeNote(timeZone, dateText, timeText)
    }

    function updateUtcForLocal() {
        if (!useUtc && timeZone !== "")
            utc = comboTimeZone.timeZoneToUtcForCurrentDateTime(timeZone)
    }

    function showLocationSetting() {
        latitudeInput.setFocus(true)
        chooserLoader.active = true
        chooserLoader.item.show()
    }

    // The chooser shows this city when it opens; one already made shows it at once.
    function initData(cityData) {
        chooserLoader.city = cityData
        if (chooserLoader.item)
            chooserLoader.item.initData(cityData)
    }

    function setTextCity(cityText, regionText, countryText) {
        city = cityText
        region = regionText
        country = countryText
    }

    function checkLatitude(text, cursor) {
        return Filters.coordinate(text, cursor, 90)
    }

    function checkLongitude(text, cursor) {
        return Filters.coordinate(text, cursor, 180)
    }

    function editCoordinate(text) {
        return Filters.cutDecimals(text)
    }

    // Three rows of boxes, then the line with the offset in use.
    implicitHeight: apWin.ppp * 70 + grid.rowSpacing + offsetLabel.height

    readonly property real rowHeight: (height - offsetLabel.height - grid.rowSpacing * 3) / 3
    readonly property real labelWidth: width / 5

    Grid {
        id: grid
        anchors.fill: parent
        columns: 3
        rowSpacing: apWin.ppp * 5
        columnSpacing: 0

        Text {
            width: root.labelWidth
            height: root.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Latitude")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        CoordinateInput {
            id: latitudeInput
            objectName: "latitudeInput"
            width: root.width - root.labelWidth * 2 - apWin.ppp * 10
            height: root.rowHeight
            filter: root.checkLatitude
            onEdited: root.setTextCity("", "", "")
            onFocusEntered: root.focusPositionChanged(latitudeInput.y)
        }
        Item {
            width: root.labelWidth + apWin.ppp * 10
            height: root.rowHeight
            FormComboBox {
                id: latitudeCombo
                objectName: "latitudeSide"
                anchors.right: parent.right
                width: root.labelWidth
                height: parent.height
                style: comboStlCenter
                model: [qsTr("N"), qsTr("S")]
                onActivated: root.setTextCity("", "", "")
            }
        }

        Text {
            width: root.labelWidth
            height: root.rowHeight
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Longitude")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        CoordinateInput {
            id: longitudeInput
            objectName: "longitudeInput"
            width: latitudeInput.width
            height: root.rowHeight
            filter: root.checkLongitude
            onEdited: root.setTextCity("", "", "")
            onFocusEntered: root.focusPositionChanged(longitudeInput.y)
        }
        Item {
            width: root.labelWidth + apWin.ppp * 10
            height: root.rowHeight
            FormComboBox {
                id: longitudeCombo
                objectName: "longitudeSide"
                anchors.right: parent.right
                width: root.labelWidth
                height: parent.height
                style: comboStlCenter
                model: [qsTr("W"), qsTr("E")]
                onActivated: root.setTextCity("", "", "")
            }
        }
    }

    Item {
        anchors.left: parent.left
        anchors.right: parent.right
        y: (root.rowHeight + grid.rowSpacing) * 2
        height: root.rowHeight

        Text {
            id: timeZoneLabel
            width: root.labelWidth
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Timezone")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        ComboBoxTimeZone {
            id: comboTimeZone
            objectName: "comboTimeZone"
            anchors.left: timeZoneLabel.right
            height: parent.height
            width: Math.min(height * 7, chooseButton.x - x - apWin.ppp * 5)
            onValueChanged: root.useUtc = true
        }
        Button {
            id: chooseButton
            objectName: "chooseLocation"
            anchors.right: parent.right
            width: apWin.ppp * 130
            height: parent.height
            style: btnStl
            text: qsTr("Choose Location")
            onClicked: root.showLocationSetting()
        }
    }

    // The offset in use as the clock has it, seconds included, under the boxes that hold
    // quarters only. A line of its own: beside the boxes it left them too narrow for "UTC -10".
    Text {
        id: offsetLabel
        objectName: "offsetText"
        x: root.labelWidth
        anchors.bottom: parent.bottom
        width: root.width - x
        height: apWin.p * 1.4
        verticalAlignment: Text.AlignVCenter
        textFormat: Text.PlainText
        elide: Text.ElideRight
        text: comboTimeZone.offsetText(root.utc)
        color: apWin.colorText
        font.pixelSize: apWin.p
    }

    // The chooser and its world map are made when first opened, not with the form (the window
    // holds several forms), and kept from then on.
    Loader {
        id: chooserLoader

        // The last city handed in by initData.
        property var city: null

        parent: apWin
        anchors.fill: parent
        z: 5
        active: false
        onLoaded: {
            if (city !== null)
                item.initData(city)
        }

        sourceComponent: WidgetChooseCity {
            id: chooser
            objectName: "cityChooser"
            // Its size from the start, so that the map is drawn once, at the size it is shown.
            width: chooserLoader.width
            height: chooserLoader.height
            onVisibleChanged: {
                if (!visible)
                    root.closeExtraWindow()
            }
            onCoordinate: {
                var latitude = Number(lat)
                var longitude = Number(lon)
                root.latitudeData = String(Math.abs(latitude))
                root.latitudeSide = latitude < 0 ? 1 : 0
                root.longitudeData = String(Math.abs(longitude))
                root.longitudeSide = longitude < 0 ? 0 : 1
                root.setTextCity(chooser.city, chooser.region, chooser.country)
                // An own city kept by an older version may hold an offset instead of a zone id: it
                // is the place's offset, set as by hand; one beyond 14 hours is no offset.
                var offset = Number(chooser.timeZone)
                if (chooser.timeZone.trim() !== "" && isFinite(offset)) {
                    root.timeZone = ""
                    if (Math.abs(offset) <= 14) {
                        root.useUtc = true
                        root.utc = offset
                    }
                } else {
                    root.timeZone = chooser.timeZone
                    root.useUtc = false
                    root.utc = comboTimeZone.timeZoneToUtc(root.timeZone, root.date, root.time)
                }
            }
        }
    }
}
