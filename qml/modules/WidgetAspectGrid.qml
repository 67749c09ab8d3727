import QtQuick 2.5
import QtQuick.Controls 1.4
import AspectGrid 1.0
import ControlWidgetAspect 1.0
import GlobalEnums 1.0
import "../controls"

// The aspects page: the range, table type, search step and data source above the aspect period
// table; below it the aspect grid at its moment and the reading of the last pressed bar or cell.
// The controller keeps every choice; "Calculate" hands them to the table, "Show" the moment to
// the grid. A typed day or moment that does not read stays in its field, marked, and is not used.
Item {
    id: root

    readonly property real rowHeight: apWin.p * 2
    // Where the reading pane's text came from: "table" (a bar), "grid" (a cell) or "" (none).
    property string readingFrom: ""

    function showReading(info, from) {
        reading.text = info
        readingFrom = from
    }

    // A reading whose bar or cell is gone with a new search or grid moment goes with it.
    function dropReadingFrom(from) {
        if (readingFrom !== from)
            return
        reading.text = ""
        readingFrom = ""
    }
    readonly property var typeNames: [qsTr("Common position"), qsTr("Natal - Transit position")]
    readonly property var dataNames: [qsTr("Personal"), qsTr("Partner")]

    // The fields and boxes show the controller's values.
    function takeChoices() {
        startField.value = control.dateStart
        endField.value = control.dateEnd
        gridDateField.value = control.dateAspectGrid
        typeBox.currentIndex = control.typeTable
        stepBox.currentIndex = control.stepIndex
        dataBox.currentIndex = control.typeData
        periodTable.positionIndicatorDate = control.positionIndicatorDate
    }

    // The grid's chart follows the table's choices: the transits alone for the common position,
    // else the transits over the person's or the partner's chart.
    function gridType() {
        if (control.typeTable === 0)
            return GlobalEnums.Current
        return control.typeData === 1 ? GlobalEnums.PartnerTransit : GlobalEnums.PersonalTransit
    }

    function showGrid() {
        var shownDate = aspectGrid.currentDate
        var shownType = aspectGrid.typePlanetPosition
        aspectGrid.currentDate = control.dateAspectGrid
        aspectGrid.isCurrentDate = false
        aspectGrid.typePlanetPosition = root.gridType()
        if (aspectGrid.currentDate !== shownDate || aspectGrid.typePlanetPosition !== shownType)
            root.dropReadingFrom("grid")
        aspectGrid.startCalculate()
    }

    // Enter in a field: the typed moment counts (the field's editing has ended), the field keeps
    // the keys and the button of its row is pressed, when it can be.
    function enterIn(field, button) {
        field.takeKeys()
        if (button.enabled)
            button.clicked()
    }

    function calculate() {
        if (startField.refused || endField.refused)
            return
        control.dateStart = startField.value
        control.dateEnd = endField.value
        control.typeTable = typeBox.currentIndex
        control.stepIndex = stepBox.currentIndex
        control.typeData = dataBox.currentIndex
        if (control.isInformationDisplay) {
            tooBig.show()
            return
        }
        if (!periodTable.calculate(control.dateStart, control.dateEnd, control.typeTable, control.step,
                                   control.typeData)) {
            incorrectSettings.show()
            return
        }
        root.dropReadingFrom("table")
        control.isInformationDisplay = true
    }

    ControlWidgetAspect {
        id: control
        objectName: "aspectControl"
        onDateStartChanged: startField.value = control.dateStart
        onDateEndChanged: endField.value = control.dateEnd
        onDateAspectGridChanged: gridDateField.value = control.dateAspectGrid
        onPositionIndicatorDateChanged: periodTable.positionIndicatorDate = control.positionIndicatorDate
        onUpdateScene: {
            startField.value = control.dateStart
            endField.value = control.dateEnd
            gridDateField.value = control.dateAspectGrid
            root.showGrid()
        }
        onTypeTableChanged: root.showGrid()
        onTypeDataChanded: root.showGrid()
    }

    Component.onCompleted: takeChoices()

    Row {
        id: choices
        x: apWin.ppp * 5
        height: root.rowHeight
        spacing: apWin.ppp * 7

        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Start:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        DateTimeEdit {
            id: startField
            objectName: "periodStart"
            width: apWin.p * 7
            height: parent.height
            onValueChanged: refused = !control.isReadableDate(value)
            Keys.onReturnPressed: root.enterIn(startField, calculateButton)
            Keys.onEnterPressed: root.enterIn(startField, calculateButton)
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("End:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        DateTimeEdit {
            id: endField
            objectName: "periodEnd"
            width: apWin.p * 7
            height: parent.height
            onValueChanged: refused = !control.isReadableDate(value)
            Keys.onReturnPressed: root.enterIn(endField, calculateButton)
            Keys.onEnterPressed: root.enterIn(endField, calculateButton)
        }
        ComboBox {
            id: typeBox
            objectName: "periodType"
            width: apWin.p * 13
            height: parent.height
            style: comboStl
            model: root.typeNames
            // The grid below follows the type at once, as it follows the data box.
            onActivated: control.typeTable = index
        }
        ComboBox {
            id: stepBox
            objectName: "periodStep"
            width: apWin.p * 6
            height: parent.height
            style: comboStl
            model: control.modelStep
        }
        ComboBox {
            id: dataBox
            objectName: "periodData"
            width: apWin.p * 7
            height: parent.height
            style: comboStl
            model: root.dataNames
            onActivated: {
                control.typeData = index
                if (control.isPartnerMissing())
                    mesInfoChoosePartner.show()
            }
        }
        Button {
            id: calculateButton
            objectName: "periodCalculate"
            height: parent.height
            style: btnStl
            text: qsTr("Calculate")
            enabled: !periodTable.calculating
            onClicked: root.calculate()
        }
    }

    WidgetAspectPeriodTable {
        id: periodTable
        objectName: "periodTablePage"
        anchors.top: choices.bottom
        anchors.topMargin: apWin.ppp * 7
        width: parent.width
        height: (parent.height - choices.height) * 0.55
        onIndicatorMoved: control.positionIndicatorDate = position
        onInfoAspect: root.showReading(info, "table")
    }

    Row {
        id: gridMoment
        anchors.top: periodTable.bottom
        anchors.topMargin: apWin.ppp * 7
        x: apWin.ppp * 5
        height: root.rowHeight
        spacing: apWin.ppp * 7

        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Date:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        DateTimeEdit {
            id: gridDateField
            objectName: "gridDate"
            width: apWin.p * 11
            height: parent.height
            type: typeDate.dateTime
            onValueChanged: refused = !control.isReadableMoment(value)
            Keys.onReturnPressed: root.enterIn(gridDateField, gridShowButton)
            Keys.onEnterPressed: root.enterIn(gridDateField, gridShowButton)
        }
        Button {
            id: gridShowButton
            objectName: "gridShow"
            height: parent.height
            style: btnStl
            text: qsTr("Show")
            onClicked: {
                if (gridDateField.refused)
                    return
                control.dateAspectGrid = gridDateField.value
                root.showGrid()
            }
        }
    }

    Item {
        id: gridBox
        anchors.top: gridMoment.bottom
        anchors.topMargin: apWin.ppp * 7
        anchors.bottom: parent.bottom
        anchors.left: parent.left
        anchors.right: readingPane.left
        anchors.rightMargin: apWin.ppp * 10

        AspectGrid {
            id: aspectGrid
            objectName: "aspectsPageGrid"
            anchors.centerIn: parent
            width: Math.min(parent.width, parent.height)
            height: width

            onOpenToolTip: {
                var place = aspectGrid.mapToItem(apWin, pos.x, pos.y)
                toolTip.collumn = 1
                toolTip.text = info
                toolTip.x = place.x + toolTip.width / 2
                toolTip.y = place.y
                toolTip.show()
            }
            onCloseToolTip: toolTip.hide()
            onInfoAspect: {
                toolTip.hide()
                root.showReading(info, "grid")
            }

            KeyFocusMark {}
        }
    }

    Rectangle {
        id: readingPane
        anchors.top: gridMoment.bottom
        anchors.topMargin: apWin.ppp * 7
        anchors.bottom: parent.bottom
        anchors.right: parent.right
        // Clear of the window's edge strip.
        anchors.rightMargin: apWin.ppp * 10
        width: parent.width / 2
        color: apWin.colorDialog
        radius: apWin.ppp * 3
        border.width: apWin.ppp
        border.color: apWin.colorBorder

        TextInfo {
            id: reading
            objectName: "aspectsPageReading"
            anchors.fill: parent
            anchors.margins: apWin.ppp * 10
        }
    }

    MessageBox {
        id: tooBig
        objectName: "periodTooBig"
        anchors.fill: parent
        textTitle: qsTr("Warning")
        textInfo: qsTr("Period too big!")
        onOk: root.calculate()
    }

    MessageBox {
        id: incorrectSettings
        objectName: "periodIncorrectSettings"
        anchors.fill: parent
        textTitle: qsTr("Warning")
        textInfo: qsTr("Incorrect settings")
    }
}
