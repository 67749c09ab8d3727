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
            // The offset in use to the second, as the person forms show it: the boxes hold
            // quarters only, and a month in local mean time has seconds.
            Text {
                objectName: "tableOffsetText"
                height: apWin.p * 2
                verticalAlignment: Text.AlignVCenter
                textFormat: Text.PlainText
                text: comboTimeZone.offsetText(table.utc)
                color: apWin.colorText1
                font.pixelSize: apWin.p
            }
            Button {
                objectName: "buttonCurrentDate"
                height: apWin.p * 2
                style: btnStl
                text: qsTr("Current date")
                onClicked: table.currentDate()
            }
        }

        // The table item is the window onto the table: it stays where it is and paints the
        // body shifted by the flickable's position, under a header row and a day column that
        // stay in place. The flickable over it takes the wheel and the drags; its bars stay
        // while the month does not fit.
        Item {
            id: tableBox
            objectName: "ephemerisTableBox"
            clip: true
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: root.width
            Layout.preferredHeight: root.height - apWin.ppp * 10 - apWin.p * 2

            EphemerisTable {
                id: table
                objectName: "ephemerisTable"
                width: Math.min(tableBox.width, contentWidth + verticalBar.width)
                height: Math.min(tableBox.height, contentHeight + horizontalBar.height)
                scrollX: tableFlick.contentX
                scrollY: tableFlick.contentY
                onYearChanged: root.showDate()
                onMonthChanged: root.showDate()
                // The box's binding ends at the user's first pick; the place's offset of a new
                // month still shows.
                onUtcChanged: comboTimeZone.currentUtc = table.utc
                onContentWidthChanged: tableBox.showBars()
                onContentHeightChanged: tableBox.showBars()
            }

            Flickable {
                id: tableFlick
                objectName: "ephemerisTableArea"
                anchors.fill: table
                boundsBehavior: Flickable.StopAtBounds
                // Room for the bars, so that the last row and column come out from under them.
                contentWidth: table.contentWidth + verticalBar.width
                contentHeight: table.contentHeight + horizontalBar.height
                onWidthChanged: tableBox.showBars()
                onHeightChanged: tableBox.showBars()
            }

            function showBars() {
                verticalBar.show()
                horizontalBar.show()
            }

            ScrollBarVertical {
                id: verticalBar
                objectName: "ephemerisTableVerticalBar"
                anchors.right: table.right
                anchors.top: table.top
                anchors.bottom: table.bottom
                anchors.bottomMargin: horizontalBar.visible ? horizontalBar.height : 0
                flickable: tableFlick
                handleSize: apWin.ppp * 50
                keepShown: true
            }

            ScrollBarHorisontal {
                id: horizontalBar
                objectName: "ephemerisTableHorizontalBar"
                anchors.left: table.left
                anchors.right: table.right
                anchors.bottom: table.bottom
                anchors.rightMargin: verticalBar.visible ? verticalBar.width : 0
                flickable: tableFlick
                handleSize: apWin.ppp * 50
                keepShown: true
            }
        }
    }
}
