import QtQuick 2.9
import QtQuick.Window 2.2
import "../controls"
import "../js/structs.js" as Structs
import "../js/inputFilters.js" as Filters

// One person: name, birth date and time, and the birth place with its time zone. The map it reads
// and gives back is the map form of a person record.
Rectangle {
    id: root
    // Its city chooser is open over the page.
    readonly property bool chooserOpen: coordinates.chooserOpen

    property bool isName: false
    // Shows the switch that makes this partner the active one.
    property bool checkEnabled: false
    property bool isTitle: false
    property bool isPartner: false
    property string title
    // Setting it fills the form.
    property var userData

    // The enable switch was turned on (turning it off says nothing). Named apart from Item's own
    // enabledChanged, which follows the item's `enabled`.
    signal enableSwitchedOn()
    signal focusPositionChanged(real pos)
    signal closeExtraWindow()

    color: apWin.colorDialog
    implicitHeight: column.implicitHeight

    onUserDataChanged: {
        if (userData)
            setData(userData)
    }

    function showLocationSetting() {
        coordinates.showLocationSetting()
    }

    // The record the form was filled with. getData() gives it back with what the form shows laid
    // over it, so that the fields the form has no input for (summer-time flag, list indexes) are
    // kept; the data controller takes over only the fields that differ from what it handed in.
    property var shownData: ({})

    function setData(map) {
        shownData = map
        nameInput.text = map.name === undefined ? "" : map.name
        // The stored offset is shown as it was saved: the flag goes first, so that nothing below
        // recomputes an offset set by hand, and the offset last.
        coordinates.useUtc = map.useUtc === true
        coordinates.latitudeData = map.latitudeData
        coordinates.latitudeSide = map.latitudeSide
        coordinates.longitudeData = map.longitudeData
        coordinates.longitudeSide = map.longitudeSide
        coordinates.timeZone = map.timeZone
        enableSwitch.checked = map.isEnabled === true
        coordinates.initData(Structs.convertCityData(map))
        coordinates.setTextCity(map.city, map.region, map.country)
        dateInput.value = map.date
        timeInput.value = map.time
        coordinates.date = map.date
        coordinates.time = map.time
        coordinates.utc = map.utc
    }

    function getData() {
        // Taking the focus ends the editing of whichever field has it, which takes its text over.
        root.forceActiveFocus()
        var map = {}
        for (var key in shownData)
            map[key] = shownData[key]
        var shown = {
            name: nameInput.text,
            date: dateInput.value,
            time: timeInput.value,
            latitudeData: Filters.cutDecimals(coordinates.latitudeData),
            latitudeSide: coordinates.latitudeSide,
            longitudeData: Filters.cutDecimals(coordinates.longitudeData),
            longitudeSide: coordinates.longitudeSide,
            utc: coordinates.utc,
            timeZone: coordinates.timeZone,
            isEnabled: enableSwitch.checked,
            country: coordinates.country,
            region: coordinates.region,
            city: coordinates.city,
            useUtc: coordinates.useUtc
        }
        for (var field in shown)
            map[field] = shown[field]
        return map
    }

    function setEnabled(on) {
        enableSwitch.checked = on
    }

    // A new moment gives a zone a new offset.
    function momentChanged() {
        coordinates.date = dateInput.value
        coordinates.time = timeInput.value
        coordinates.updateUtc()
    }

    // Tells the page where a field that got the focus lies, so that it can scroll it into view.
    property Item focusedField: Window.activeFocusItem
    onFocusedFieldChanged: {
        for (var item = focusedField; item; item = item.parent) {
            if (item === root) {
                focusPositionChanged(focusedField.mapToItem(root, 0, 0).y)
                return
            }
        }
    }

    readonly property real labelWidth: width / 5
    readonly property real inputWidth: width - labelWidth - apWin.ppp * 20

    Column {
        id: column
        width: parent.width
        spacing: apWin.ppp * 7

        Text {
            visible: root.isTitle
            width: parent.width
            text: root.title
            color: apWin.color1
            font.pixelSize: apWin.h1
            horizontalAlignment: Text.AlignHCenter
        }

        Row {
            visible: root.checkEnabled
            Text {
                width: root.labelWidth + apWin.ppp * 10
                height: apWin.p * 2
                leftPadding: apWin.ppp * 10
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Enable")
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            MCheckBox {
                id: enableSwitch
                objectName: "enableSwitch"
                isRadio: true
                checked: false
                height: apWin.p * 2
                onClicked: {
                    if (checked)
                        root.enableSwitchedOn()
                }
            }
        }

        Row {
            visible: root.isName
            Text {
                width: root.labelWidth + apWin.ppp * 10
                height: apWin.p * 2
                leftPadding: apWin.ppp * 10
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Name")
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            MTextInput {
                id: nameInput
                objectName: "nameInput"
                width: root.inputWidth
                height: apWin.p * 2
            }
        }

        Rectangle {
            visible: root.isName
            width: parent.width
            height: Math.max(1, apWin.ppp)
            color: apWin.colorBorder1
        }

        Row {
            Text {
                width: root.labelWidth + apWin.ppp * 10
                height: apWin.p * 2
                leftPadding: apWin.ppp * 10
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Date")
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            DateTimeEdit {
                id: dateInput
                objectName: "dateInput"
                width: root.inputWidth
                height: apWin.p * 2
                type: typeDate.date
                onValueChanged: root.momentChanged()
            }
        }

        Row {
            Text {
                width: root.labelWidth + apWin.ppp * 10
                height: apWin.p * 2
                leftPadding: apWin.ppp * 10
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Time")
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            DateTimeEdit {
                id: timeInput
                objectName: "timeInput"
                width: timeNote.visible ? root.inputWidth / 3 : root.inputWidth
                height: apWin.p * 2
                type: typeDate.time
                onValueChanged: root.momentChanged()
            }
            // A time the clocks skipped or showed twice in the zone: which reading was taken.
            Text {
                id: timeNote
                objectName: "timeNote"
                visible: text !== ""
                width: root.inputWidth * 2 / 3
                leftPadding: apWin.ppp * 8
                text: coordinates.useUtc ? "" : coordinates.civilTimeNote(dateInput.value, timeInput.value)
                textFormat: Text.PlainText
                wrapMode: Text.WordWrap
                color: apWin.colorText1
                font.pixelSize: apWin.p * 0.8
            }
        }

        Rectangle {
            width: parent.width
            height: Math.max(1, apWin.ppp)
            color: apWin.colorBorder1
        }

        ChooseCoordinates {
            id: coordinates
            objectName: "coordinates"
            x: apWin.ppp * 10
            width: parent.width - apWin.ppp * 20
            height: implicitHeight
            onCloseExtraWindow: root.closeExtraWindow()
        }
    }
}
