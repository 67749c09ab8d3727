import QtQuick 2.5
import QtQuick.Controls 1.4
import EphemerisChart 1.0
import "../controls"

// The graphic ephemeris page: dates, step and UTC offset above the graph, which paints itself.
Item {
    id: root

    // The page is the one shown; a fill waits while it is not.
    property bool active: true

    function repaint() {
        chart.repaint()
    }

    Row {
        id: navigation
        spacing: apWin.ppp * 3
        anchors.horizontalCenter: parent.horizontalCenter
        height: apWin.p * 2

        Text {
            visible: false
            text: qsTr("Angles:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        SpinBox {
            visible: false
            maximumValue: 360
            style: spinBoxStl
            value: chart.angleStart
            onValueChanged: chart.angleStart = value
        }
        Text {
            visible: false
            text: "-"
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        SpinBox {
            visible: false
            maximumValue: 360
            style: spinBoxStl
            value: chart.angleEnd
            onValueChanged: chart.angleEnd = value
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Dates:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        DateTimeEdit {
            id: editStart
            objectName: "editDateStart"
            width: apWin.ppp * 85
            height: parent.height
            type: typeDate.date
            readOnly: true
            value: chart.dateTimeStart
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: "-"
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        DateTimeEdit {
            id: editEnd
            objectName: "editDateEnd"
            width: apWin.ppp * 85
            height: parent.height
            type: typeDate.date
            readOnly: true
            value: chart.dateTimeEnd
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Step:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        ComboBox {
            id: comboStep
            objectName: "comboStep"
            width: apWin.p * 5
            height: apWin.p * 2
            style: comboStl
            model: [qsTr("1 hour"), qsTr("1 day"), qsTr("1 week"), qsTr("1 month"), qsTr("6 month"), qsTr("1 year")]
            currentIndex: chart.typeStep
            onActivated: chart.typeStep = index
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Timezone")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        ComboBoxTimeZone {
            id: graphZone
            objectName: "graphTimeZone"
            height: apWin.p * 2
            width: height * 8
            currentUtc: chart.utc
            onValueChanged: chart.utc = currentUtc
        }
        // The offset in use to the second, as the person forms show it: the boxes hold quarters
        // only, and a range in local mean time has seconds.
        Text {
            objectName: "graphOffsetText"
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            textFormat: Text.PlainText
            text: graphZone.offsetText(chart.utc)
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        Button {
            objectName: "buttonPrecise"
            height: apWin.p * 2
            style: btnStl
            text: qsTr("Precise")
            enabled: !chart.isPrecise
            onClicked: chart.precise()
        }
    }

    EphemerisChart {
        id: chart
        objectName: "ephemerisChart"
        anchors.top: navigation.bottom
        anchors.topMargin: apWin.ppp * 5
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        antialiasing: true
        active: root.active
        z: 0
        fontColor: apWin.colorText1
        backgroundColor: apWin.color
        // The box's binding ends at the user's first pick; the place's offset of a new range
        // still shows.
        onUtcChanged: graphZone.currentUtc = chart.utc
    }
}
