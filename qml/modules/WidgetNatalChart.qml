import QtQuick 2.5
import QtQuick.Window 2.2
import AspectGrid 1.0
import AstroCustom 1.0
import ControlWidgetWheel 1.0
import GlobalEnums 1.0
import NatalChart 1.0
import SoftShadow 1.0
import TablePlanetInfo 1.0
import "../controls"

// The chart wheel page: the wheel as the largest square the middle of the page holds, with a
// shadow behind it (the shadow of the wheel's rim, made once for each size, from just after
// the window's first frame on); on the left the
// chart type, the wheel's look, the live clock, the planetary returns, the chart moment and the
// information on the chart (and on the second chart of the two-chart types); on the right the
// planet table and the aspect grid below it.
Item {
    id: widgetNatalChart

    // The chart types with a second chart: natal and partner with transits, natal with partner.
    readonly property bool twoCharts: control.typeNatal >= 3
    readonly property real sideMinimum: apWin.p * 18
    readonly property real wheelSize: Math.max(0, Math.min(height, width - 2 * sideMinimum))
    readonly property real sideWidth: (width - wheelSize) / 2 - apWin.ppp * 15

    // Captions of the information blocks by chart type.
    readonly property var firstCaptions: [qsTr("Current"), qsTr("Natal"), qsTr("Partner"),
                                          qsTr("Natal"), qsTr("Partner"), qsTr("Natal")]
    readonly property var secondCaptions: ["", "", "", qsTr("Transit"), qsTr("Transit"), qsTr("Partner")]

    // The partner types need an enabled partner; until there is one the wheel draws the chart
    // that remains. Asked while this page is shown, when the user's choice or data leaves the
    // chart without its partner. Declined, the type becomes the one the wheel draws, so that the
    // type box never names a chart the wheel does not show.
    function checkPartner() {
        if (control.isPartnerMissing() && mainForm.state === "")
            mesInfoChoosePartner.ask(function() {
                if (control.isPartnerMissing())
                    control.indexTypeNatal = control.typeNatal
            })
    }

    // While the clock runs, the texts of a tick wait for the wheel of that tick, so that the
    // moment and its wheel reach the screen in one frame; otherwise they follow the controller.
    function takeTexts() {
        shown.dateTime = control.dateTime
        shown.localDateTime = control.localDateTime
        showCurrentDate()
    }

    // The date field shows the chart moment, except while the user types into it and while it
    // holds a text that was refused.
    function showCurrentDate() {
        if (dateField.editing || dateField.refused)
            return
        dateField.filling = true
        dateField.value = control.currentDate
        dateField.filling = false
    }

    // The chart moment was set by other means: a refused text gives way to it.
    function resetDateField() {
        dateField.refused = false
        showCurrentDate()
    }

    // A typed moment that reads is handed on; one that does not stays in the field, marked.
    function commitDate(text) {
        dateField.refused = !control.isReadableDate(text)
        if (!dateField.refused)
            control.currentDate = text
        return !dateField.refused
    }

    // A table of a chart type it does not show yet computes anew; otherwise it follows the
    // broadcasts by itself.
    function giveTypeToTable() {
        if (planetTable.typePlanetPosition === control.typeNatal)
            return
        planetTable.typePlanetPosition = control.typeNatal
        planetTable.startCalculate()
    }

    // The aspect grid shows the wheel's charts (it follows the wheel's results) in the wheel's
    // chart type; a new type empties it until the wheel's next result.
    function giveTypeToGrid() {
        aspectGrid.typePlanetPosition = control.typeNatal
    }

    // The wheel and the planet table compute with the page's own chart settings while its
    // "Custom:" switch is on, with the global ones otherwise.
    function applyCustomSettings(custom) {
        var views = [natalChart, planetTable, aspectGrid]
        for (var i = 0; i < views.length; ++i) {
            views[i].isCustom = custom
            views[i].astroSettings = wheelCustom.astroSettings
            views[i].startCalculate()
        }
    }

    // A new person or offset changes the returns; a step to a return already shown brings the
    // same moment back and ends there.
    function searchReturnsAgain() {
        if (control.isReturnPlanet)
            returnNavigation.show()
    }

    ControlWidgetWheel {
        id: control
        objectName: "wheelControl"

        // A tick of the clock changes neither the type nor the chart settings nor the returns
        // (the clock and the returns exclude each other): it costs the texts of its moment only.
        onTypeNatalChanged: {
            widgetNatalChart.giveTypeToTable()
            widgetNatalChart.giveTypeToGrid()
        }
        onDataChanged: {
            if (!control.isNow)
                widgetNatalChart.takeTexts()
            // The planet row follows the chart settings, which a tick of the clock leaves alone.
            if (!control.clockTick)
                returnNavigation.updateScene()
            // The search waits until every receiver of the broadcast, the navigator among them,
            // holds the new data.
            if (control.isReturnPlanet)
                Qt.callLater(widgetNatalChart.searchReturnsAgain)
        }
        onCurrentDateChanged: {
            if (!control.isNow)
                widgetNatalChart.showCurrentDate()
        }
        onUseNowChanged: {
            if (!control.useNow)
                control.isReturnPlanet = false
        }
        // The live clock and the returns both set the chart moment: one switch clears the other.
        onNowChanged: {
            widgetNatalChart.takeTexts()
            nowSwitch.checked = control.isNow
            if (control.isNow) {
                control.isReturnPlanet = false
                widgetNatalChart.resetDateField()
            }
        }
        onIsReturnPlanetChanged: {
            returnSwitch.checked = control.isReturnPlanet
            if (control.isReturnPlanet) {
                control.isNow = false
                // The returns around the moment the chart shows, not those after the birth.
                control.aimReturnsAtChartMoment(returnNavigation.returns)
                returnNavigation.show()
            } else {
                returnNavigation.hide()
            }
        }
        onIndexTypeNatalChanged: widgetNatalChart.resetDateField()
        onAskForPartner: widgetNatalChart.checkPartner()
        onViewTableAngleChanged: tableSwitch.checked = control.isViewTableAngle
    }

    // The moment texts on screen (see takeTexts).
    QtObject {
        id: shown
        property string dateTime
        property string localDateTime
    }

    Item {
        id: wheelBox
        anchors.centerIn: parent
        width: widgetNatalChart.wheelSize
        height: width

        // The shadow of the wheel's rim, the outer ring the painter draws at 7/8 of the size:
        // blurred once per size, never from the frames of the live wheel, which covers the rim.
        SoftShadow {
            objectName: "wheelShadow"
            // Blurred just after the first frame, which shows neither it nor the wheel.
            visible: apWin.firstFrameShown
            readonly property real rimSide: wheelBox.width * 7 / 8
            anchors.centerIn: parent
            width: rimSide + 2 * blurRadius
            height: width
            blurRadius: 8
            cornerRadius: rimSide / 2
            ringWidth: rimSide / 16
        }

        NatalChart {
            id: natalChart
            objectName: "natalChart"
            anchors.fill: parent
            antialiasing: true
            typeNatal: control.typeNatal

            // The pressed glyphs' lines, beside the press.
            onOpenToolTip: {
                var place = natalChart.mapToItem(apWin, pos.x, pos.y)
                toolTip.collumn = collumn
                toolTip.text = info
                toolTip.x = place.x + toolTip.width / 2
                toolTip.y = place.y
                toolTip.show()
            }
            onCloseToolTip: toolTip.hide()
            onDataChanged: widgetNatalChart.takeTexts()

            KeyFocusMark {}
        }
    }

    AstroCustom {
        id: wheelCustom
        onDataUpdate: {
            if (wheelCustom.custom)
                widgetNatalChart.applyCustomSettings(true)
        }
        Component.onCompleted: {
            init(GlobalEnums.Wheel)
            customPanel.common = wheelCustom.common
            customPanel.moonSun = wheelCustom.moonSun
            customPanel.inner = wheelCustom.innerPlanets
            customPanel.outer = wheelCustom.outerPlanets
            customPanel.other = wheelCustom.otherPlanets
            customPanel.custom = wheelCustom.custom
        }
    }

    Flickable {
        id: infoArea
        objectName: "infoArea"
        anchors.left: parent.left
        anchors.leftMargin: apWin.ppp * 5
        anchors.top: parent.top
        anchors.bottom: customPanel.top
        anchors.bottomMargin: apWin.ppp * 7
        width: widgetNatalChart.sideWidth
        contentWidth: width
        contentHeight: infoColumn.height + 2 * infoColumn.y
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        // The column that does not fit (two charts over an open Custom block) says so with its
        // scroll bar, which stays while the column is longer than its room.
        // The visible part's ratio, not the heights: it is updated after them.
        visibleArea.onHeightRatioChanged: infoBar.show()
        onContentYChanged: infoBar.show()

        // A control that takes the keyboard focus is scrolled into the column's view, so that
        // Tab reaches the lines under an open Custom block too.
        function reveal(focused) {
            var at = focused
            while (at && at !== infoColumn)
                at = at.parent
            if (!at)
                return
            // With the column's margin above and below, so that the focus mark shows whole.
            var top = focused.mapToItem(infoArea.contentItem, 0, 0).y - infoColumn.y
            var bottom = top + focused.height + 2 * infoColumn.y
            if (top < contentY)
                contentY = Math.max(0, top)
            else if (bottom > contentY + height)
                contentY = Math.min(bottom - height, Math.max(0, contentHeight - height))
        }
        Connections {
            target: infoArea.Window.window
            function onActiveFocusItemChanged() { infoArea.reveal(infoArea.Window.activeFocusItem) }
        }

        Column {
            id: infoColumn
            // Inside the clip by the width of the focus mark, so that the controls' right
            // borders and the mark around a focused control stay whole.
            x: Math.max(3, apWin.ppp * 3)
            y: x
            // Clear of the scroll bar where it shows.
            width: infoArea.width - 2 * x - (infoBar.visible ? infoBar.width : 0)
            spacing: apWin.ppp * 7

            readonly property real rowHeight: apWin.p * 2
            readonly property real labelWidth: width * 0.45

            DeferredComboBox {
                comboName: "typeCombo"
                width: parent.width
                height: infoColumn.rowHeight
                model: control.listTypeNatal
                currentIndex: control.indexTypeNatal
                onActivated: control.indexTypeNatal = index
            }

            Row {
                spacing: apWin.ppp * 5
                DeferredComboBox {
                    comboName: "styleCombo"
                    width: (infoColumn.width - parent.spacing) / 2
                    height: infoColumn.rowHeight
                    model: natalChart.listStyle
                    currentIndex: natalChart.indexStyle
                    onActivated: natalChart.indexStyle = index
                }
                DeferredComboBox {
                    comboName: "alignCombo"
                    width: (infoColumn.width - parent.spacing) / 2
                    height: infoColumn.rowHeight
                    model: natalChart.listAlignNatal
                    currentIndex: natalChart.indexAlignNatal
                    onActivated: natalChart.indexAlignNatal = index
                }
            }

            Item {
                width: parent.width
                height: infoColumn.rowHeight
                visible: control.useNow
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Now:")
                    color: apWin.colorText
                    font.pixelSize: apWin.p
                }
                MCheckBox {
                    id: nowSwitch
                    objectName: "nowSwitch"
                    anchors.right: parent.right
                    height: parent.height
                    width: height * 2.5
                    checked: control.isNow
                    onClicked: control.isNow = checked
                }
            }

            Item {
                width: parent.width
                height: infoColumn.rowHeight
                visible: control.useNow
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Planetary Returns:")
                    color: apWin.colorText
                    font.pixelSize: apWin.p
                }
                MCheckBox {
                    id: returnSwitch
                    objectName: "returnSwitch"
                    anchors.right: parent.right
                    height: parent.height
                    width: height * 2.5
                    checked: control.isReturnPlanet
                    onClicked: control.isReturnPlanet = checked
                }
            }

            ReturnPlanetsNavigation {
                id: returnNavigation
                objectName: "returnNavigation"
                width: parent.width
                height: visible ? implicitHeight : 0
                currentIndex: control.indexReturnPlanet
                onCurrentIndexChanged: control.indexReturnPlanet = currentIndex
                onReturnCalculated: {
                    dateField.refused = false
                    control.showReturn(returnNavigation.returns)
                }
                // Another planet's returns around the moment the chart shows, as when the
                // returns are switched on, not those after the birth.
                onPlanetChosen: control.aimReturnsAtChartMoment(returnNavigation.returns)
            }

            Row {
                spacing: apWin.ppp * 5
                DateTimeEdit {
                    id: dateField
                    objectName: "dateField"

                    property bool filling: false

                    width: infoColumn.width - showButton.width - parent.spacing
                    height: infoColumn.rowHeight
                    type: typeDate.dateTime
                    onValueChanged: {
                        if (!filling)
                            widgetNatalChart.commitDate(value)
                    }
                    // Enter ends the typing and shows the moment, as "Show" does; the field
                    // keeps the keys, so that the next Tab goes on from it.
                    Keys.onReturnPressed: {
                        showButton.clicked()
                        takeKeys()
                    }
                    Keys.onEnterPressed: {
                        showButton.clicked()
                        takeKeys()
                    }
                }
                DeferredButton {
                    id: showButton
                    buttonName: "showButton"
                    width: apWin.p * 5
                    height: infoColumn.rowHeight
                    text: qsTr("Show")
                    onClicked: {
                        // A typed moment counts once editing ends; the field's text is what is
                        // shown, even when it equals an earlier value.
                        dateField.setFocus(false)
                        if (!widgetNatalChart.commitDate(dateField.value))
                            return
                        // With the returns on, the chart goes to the return the typed moment
                        // comes to.
                        if (control.isReturnPlanet) {
                            control.aimReturnsAtChartMoment(returnNavigation.returns)
                            returnNavigation.show()
                        } else {
                            control.showDatePos()
                        }
                    }
                }
            }

            // Made the first time a moment is refused.
            Loader {
                objectName: "dateRefused"
                width: parent.width
                visible: dateField.refused
                active: false
                onVisibleChanged: {
                    if (visible)
                        active = true
                }
                sourceComponent: Text {
                    text: qsTr("Not a date and time: nothing was changed")
                    color: "#E8403A"
                    font.pixelSize: apWin.h6
                    wrapMode: Text.WordWrap
                }
            }

            ChartInfoBlock {
                objectName: "firstInfo"
                width: parent.width
                caption: widgetNatalChart.firstCaptions[control.typeNatal]
                dateTimeText: shown.dateTime
                placeText: control.city
                latitudeText: control.latWheel
                longitudeText: control.longWheel
            }

            ChartInfoBlock {
                objectName: "secondInfo"
                width: parent.width
                visible: widgetNatalChart.twoCharts
                caption: widgetNatalChart.secondCaptions[control.typeNatal]
                dateTimeText: shown.localDateTime
                placeText: control.localCity
                latitudeText: control.localLatWheel
                longitudeText: control.localLongWheel
            }

            Item {
                width: parent.width
                height: infoColumn.rowHeight
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Planet table:")
                    color: apWin.colorText
                    font.pixelSize: apWin.p
                }
                MCheckBox {
                    id: tableSwitch
                    objectName: "tableSwitch"
                    anchors.right: parent.right
                    height: parent.height
                    width: height * 2.5
                    checked: control.isViewTableAngle
                    onClicked: control.isViewTableAngle = checked
                }
            }
        }
    }

    ScrollBarVertical {
        id: infoBar
        objectName: "infoAreaBar"
        anchors.right: infoArea.right
        anchors.top: infoArea.top
        anchors.bottom: infoArea.bottom
        flickable: infoArea
        handleSize: apWin.ppp * 50
        keepShown: true
        Component.onCompleted: show()
    }

    // Closed, only its switch row; open, the lower half of the column for the point switches.
    CustomAstroSetting {
        id: customPanel
        objectName: "customPanel"
        anchors.left: infoArea.left
        anchors.bottom: parent.bottom
        anchors.bottomMargin: apWin.ppp * 5
        width: widgetNatalChart.sideWidth
        height: custom ? widgetNatalChart.height / 2 : apWin.p * 2
        onDataChanged: wheelCustom.changedData(id, checked)
        onActive: {
            wheelCustom.custom = active
            widgetNatalChart.applyCustomSettings(active)
        }
    }

    Item {
        id: tableArea
        anchors.right: parent.right
        anchors.rightMargin: apWin.ppp * 5
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        width: widgetNatalChart.sideWidth

        TablePlanetInfo {
            id: planetTable
            objectName: "planetTable"
            anchors.fill: parent
            visible: control.isViewTableAngle
            color: apWin.colorText
        }

        // The aspect grid's place, under the planet table while both are shown.
        Item {
            id: aspectGridArea
            objectName: "aspectGridArea"
            y: planetTable.visible ? planetTable.contentHeight + apWin.ppp * 10 : 0
            width: parent.width
            height: parent.height - y
            visible: control.isViewTableAspect

            AspectGrid {
                id: aspectGrid
                objectName: "aspectGrid"
                wheel: natalChart
                anchors.horizontalCenter: parent.horizontalCenter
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
                    aspectInfo.text = info
                    aspectInfo.show()
                }

                KeyFocusMark {}
            }
        }
    }

    WidgetAspectInfo {
        id: aspectInfo
        objectName: "aspectInfo"
    }

    Component.onCompleted: {
        widgetNatalChart.giveTypeToTable()
        widgetNatalChart.giveTypeToGrid()
        widgetNatalChart.takeTexts()
    }
}
