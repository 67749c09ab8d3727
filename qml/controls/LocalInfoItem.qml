import QtQuick 2.9
import QtQuick.Window 2.2
import "../js/structs.js" as Structs
import "../js/inputFilters.js" as Filters

// The present place: where the user is now, or the birth place, with its time zone; its offset
// follows the zone's summer time at the present moment while "Auto DST" is on.
Rectangle {
    id: root
    // Its city chooser is open over the page.
    readonly property bool chooserOpen: coordinates.chooserOpen

    property string title
    // Setting it fills the block.
    property var localData
    // The birth place stands for the present one; the place fields are then locked.
    property bool usePersonalData: false

    signal focusPositionChanged(real pos)
    signal closeExtraWindow()

    color: apWin.colorDialog
    implicitHeight: column.implicitHeight

    onLocalDataChanged: {
        if (localData)
            setData(localData)
    }
    onUsePersonalDataChanged: useBirthSwitch.checked = usePersonalData

    function showLocationSetting() {
        coordinates.showLocationSetting()
    }

    function setData(map) {
        coordinates.useUtc = map.useUtc === true
        coordinates.latitudeData = map.latitudeData
        coordinates.latitudeSide = map.latitudeSide
        coordinates.longitudeData = map.longitudeData
        coordinates.longitudeSide = map.longitudeSide
        coordinates.utc = map.utc
        coordinates.initData(Structs.convertCityData(map))
        coordinates.timeZone = map.timeZone
        coordinates.date = map.date
        coordinates.time = map.time
        coordinates.setTextCity(map.city, map.region, map.country)
        autoDstSwitch.checked = map.autoDst === true
        coordinates.enabledTimeZone(!autoDstSwitch.checked)
        if (autoDstSwitch.checked)
            coordinates.updateUtcForLocal()
    }

    function getData() {
        return {
            latitudeData: Filters.cutDecimals(coordinates.latitudeData),
            latitudeSide: coordinates.latitudeSide,
            longitudeData: Filters.cutDecimals(coordinates.longitudeData),
            longitudeSide: coordinates.longitudeSide,
            timeZone: coordinates.timeZone,
            utc: coordinates.utc,
            country: coordinates.country,
            region: coordinates.region,
            city: coordinates.city,
            autoDst: autoDstSwitch.checked,
            useUtc: coordinates.useUtc
        }
    }

    // Where a field that got the focus lies, so that the page can scroll it into view.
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

    Column {
        id: column
        width: parent.width
        spacing: apWin.ppp * 7

        Text {
            width: parent.width
            text: root.title
            color: apWin.color1
            font.pixelSize: apWin.h1
            horizontalAlignment: Text.AlignHCenter
        }

        Row {
            Text {
                width: root.width - autoDstSwitch.width - apWin.ppp * 10
                height: apWin.p * 2
                leftPadding: apWin.ppp * 10
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Auto DST")
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            MCheckBox {
                id: autoDstSwitch
                objectName: "autoDstSwitch"
                checked: false
                height: apWin.p * 2
                onClicked: {
                    coordinates.enabledTimeZone(!checked)
                    if (checked) {
                        // The offset follows the zone from now on, also where one was set by hand.
                        if (coordinates.timeZone !== "")
                            coordinates.useUtc = false
                        coordinates.updateUtcForLocal()
                    }
                }
            }
        }

        Row {
            Text {
                width: root.width - useBirthSwitch.width - apWin.ppp * 10
                height: apWin.p * 2
                leftPadding: apWin.ppp * 10
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Use my birth location as current")
                color: apWin.colorText1
                font.pixelSize: apWin.p
                elide: Text.ElideRight
            }
            MCheckBox {
                id: useBirthSwitch
                objectName: "useBirthSwitch"
                checked: false
                height: apWin.p * 2
                onClicked: root.usePersonalData = checked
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
            enabled: !root.usePersonalData
            onCloseExtraWindow: root.closeExtraWindow()
        }
    }
}
