import QtQuick 2.5
import QtQuick.Controls 1.4
import TimeZone 1.0

// An offset from UTC as a whole-hour box and a fraction box. Setting currentUtc from outside only
// moves the boxes (an offset between their quarters, such as local mean time, shows its whole
// hours and no fraction); a pick by the user sets currentUtc and emits valueChanged().
Item {
    id: root

    property var arrZone: []
    property var arrZoneExtra: []
    property double currentUtc: 0

    signal valueChanged()

    property bool completed: false

    implicitWidth: apWin.p * 14
    implicitHeight: apWin.p * 2

    function setCurrentUtc(utc) {
        var index = timeZone.timeZoneToIndex(utc)
        comboHour.currentIndex = index[0]
        comboFraction.currentIndex = index[1]
    }

    function timeZoneToUtc(tZone, date, time) {
        return timeZone.timeZoneToUtc(tZone, date, time)
    }

    function timeZoneToUtcForCurrentDateTime(tZone) {
        return timeZone.timeZoneToUtc(tZone)
    }

    // "UTC +1:19:32": the offset in use, to the second.
    function offsetText(utc) {
        return timeZone.utcOffsetText(utc)
    }

    function civilTimeNote(tZone, date, time) {
        return timeZone.civilTimeNote(tZone, date, time)
    }

    // The hours beyond UTC +12 that some Pacific zones keep; the hour list stops at +12.
    readonly property var hoursBeyondList: ["UTC +13", "UTC +14"]

    function offsetOf(hour, fraction) {
        // An offset between the quarters shows no fraction: picking the hour alone gives whole hours.
        fraction = Math.max(0, fraction)
        if (hour < arrZone.length - hoursBeyondList.length)
            return timeZone.indexToTimeZone(hour, fraction)
        // East of "UTC -0" an hour index is the whole hours + 13, as in the list.
        return hour - 13 + Number(arrZoneExtra[fraction])
    }

    // part 0 is the hour box, 1 the fraction box
    function picked(part, index) {
        if (index === timeZone.timeZoneToIndex(currentUtc)[part])
            return
        var hour = part === 0 ? index : comboHour.currentIndex
        var fraction = part === 1 ? index : comboFraction.currentIndex
        currentUtc = offsetOf(hour, fraction)
        valueChanged()
    }

    onCurrentUtcChanged: {
        if (completed)
            setCurrentUtc(currentUtc)
    }

    TimeZone { id: timeZone }

    Row {
        anchors.fill: parent
        spacing: 5

        FormComboBox {
            id: comboHour
            objectName: "comboHour"
            width: (root.width - 5) * 0.6
            height: root.height
            style: comboStl
            model: root.arrZone
            onActivated: root.picked(0, index)
        }

        FormComboBox {
            id: comboFraction
            objectName: "comboFraction"
            width: (root.width - 5) * 0.4
            height: root.height
            style: comboStl
            model: root.arrZoneExtra
            onActivated: root.picked(1, index)
        }
    }

    Component.onCompleted: {
        arrZone = timeZone.timeZoneList.concat(hoursBeyondList)
        arrZoneExtra = timeZone.timeZoneExtraList
        completed = true
        setCurrentUtc(currentUtc)
    }
}
