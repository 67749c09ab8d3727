import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Layouts 1.1
import EphemerisTable 1.0
import "../controls"

// The monthly ephemeris page: year, month and UTC offset above the table of the month's days.
Item {
    id: root

    // The spin boxes follow the table; while they do, their changes ask for nothing.
    property bool syncing: false

    function showDate() {
        syncing = true
        spinYear.value = table.year
        spinMonth.value = table.month
        syncing = false
    }

    function ask(year, month) {
        table.year = year
        table.month = month
        showDate()
        table.startCalculate()
    }

    Component.onCompleted: showDate()

    ColumnLayout {
        anchors.fill: parent
        spacing: apWin.ppp * 5

        Row {
            spacing: apWin.ppp * 3
            Layout.alignment: Qt.AlignHCenter

            Text {
                height: apWin.p * 2
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Date:")
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            SpinBox {
                id: spinYear
                objectName: "spinYear"
                maximumValue: 9999
                style: spinBoxStl
                onValueChanged: if (!root.syncing) root.ask(value, table.month)
            }
            SpinBox {
                id: spinMonth
                objectName: "spinMonth"
                minimumValue: 0
                maximumValue: 13
                style: spinBoxStl
                onValueChanged: {
                    if (root.syncing)
                        return
                    // One step past either end of the year turns to the next or previous year.
                    var year = spinYear.value
                    var month = value
                    if (month === 13) {
                        month = 1
                        year += 1
                    } else if (month === 0) {
                        month = 12
                        year -= 1
                    }
                    root.ask(year, month)
                }
            }
            Text {
                height: apWin.p * 2
                verticalAlignment: Text.AlignVCenter
                text: qsTr("Timezone")
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            ComboBoxTimeZone {
                id: comboTimeZone
                objectName: "tableTimeZone"
                height: apWin.p * 2
                width: height * 8
                currentUtc: table.utc
                onValueChanged: {
                    table.utc = currentUtc
                    table.startCalculate()
                }
            }
            Button {
                objectName: "buttonCurrentDate"
                height: apWin.p * 2
                style: btnStl
                text: qsTr("Current date")
                onClicked: table.currentDate()
            }
        }

        // A plain flickable: the window's scroll area with its overlay bars held up the wheel
        // page's clicks in the main window tests.
        Flickable {
            objectName: "ephemerisTableArea"
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: root.width
            Layout.preferredHeight: root.height - apWin.ppp * 10 - apWin.p * 2
            contentWidth: table.contentWidth
            contentHeight: table.contentHeight

            EphemerisTable {
                id: table
                objectName: "ephemerisTable"
                width: contentWidth
                height: contentHeight
                onYearChanged: root.showDate()
                onMonthChanged: root.showDate()
            }
        }
    }
}
