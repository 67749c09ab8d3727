import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Controls.Styles 1.4
import InfoControl 1.0
import "../controls"

// The readings page: the natal, forecast and synastry readings of the current data, with the
// report type, the forecast period and the reading layout to choose, and the export to a file.
// The main window calls setReport, updateData and hideText; the texts come from InfoControl.
Item {
    id: root

    readonly property real textHeight: apWin.p * 1.5
    // Never wider than the page: the text wraps to it, and the controls below go on to a
    // second line where one line does not hold them.
    readonly property real columnWidth: {
        var wanted = cGlobal.scaleSystem < 2 ? 1000 : (cGlobal.scaleSystem <= 3 ? 1500 : 2000)
        return Math.max(0, Math.min(wanted, width - apWin.ppp * 10))
    }

    // The main window's report (0) and forecast (2) buttons.
    function setReport(type) {
        InfoControl.indexTypeReport = type
        typeBox.currentIndex = type
        textArea.visible = true
        InfoControl.startCalculate()
    }

    // The person or partner data were corrected while the page is shown.
    function updateData() {
        InfoControl.startCalculate()
    }

    function hideText() {
        textArea.visible = false
        textArea.text = ""
    }

    function update() {
        InfoControl.updateInfo()
        typeBox.model = InfoControl.listTypeReport
        periodBox.model = InfoControl.listForecastPeriod
        typeBox.currentIndex = InfoControl.indexTypeReport
        periodBox.currentIndex = InfoControl.indexForecastPeriod
    }

    function reportText() {
        switch (InfoControl.indexTypeReport) {
        case 1:
            return InfoControl.infoKelmarith
        case 2:
            return InfoControl.infoForecast !== "" ? InfoControl.infoForecast : qsTr("Creating report...")
        case 3:
            return InfoControl.infoSynastry !== "" ? InfoControl.infoSynastry : qsTr("Add partner")
        default:
            return InfoControl.infoKelmarith + "<br>" + InfoControl.infoForecast + "<br>" + InfoControl.infoSynastry
        }
    }

    function showText() {
        if (textArea.visible)
            textArea.text = InfoControl.shownText(reportText())
    }

    Connections {
        target: InfoControl
        function onParserStart() {
            wait.start()
        }
        function onParserFinished() {
            wait.stop()
            root.showText()
        }
        // A forecast of a newly chosen period replaces the shown one when it arrives.
        function onInfoForecastChanged() {
            if (!wait.visible)
                root.showText()
        }
        // A new list of layouts (after the layout manager) keeps the chosen layout in view.
        function onListAstrologerChanged() {
            layoutBox.currentIndex = InfoControl.indexAstrologer
        }
        function onIndexAstrologerChanged() {
            layoutBox.currentIndex = InfoControl.indexAstrologer
        }
        function onIsSaveDataChanged() {
            if (InfoControl.isSaveData) {
                saveMessage.textInfo = InfoControl.messageSave
                saveMessage.show()
            } else {
                saveMessage.hide()
            }
        }
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        width: root.columnWidth
        height: parent.height
        spacing: apWin.ppp * 5

        TextArea {
            id: textArea
            objectName: "readingText"
            width: parent.width
            height: parent.height - controls.height - parent.spacing
            visible: false
            readOnly: true
            textFormat: TextEdit.RichText
            wrapMode: TextEdit.WordWrap
            style: TextAreaStyle {
                backgroundColor: "white"
                textColor: "black"
                // Tab reaches the text (to scroll it with the keys): the mark says it has them.
                frame: Item {
                    FocusMark { target: control; anchors.margins: 0 }
                }
            }
        }

        // Each caption stays with its box; what does not fit a line goes on to the next.
        Flow {
            id: controls
            objectName: "readingControls"
            width: parent.width
            spacing: apWin.ppp * 10
            enabled: !InfoControl.isSaveData

            Row {
                height: root.textHeight * 2
                spacing: apWin.ppp * 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Report:")
                    color: apWin.colorText
                    font.pixelSize: apWin.p
                }
                ComboBox {
                    id: typeBox
                    objectName: "typeReportBox"
                    width: root.textHeight * 5 * 2
                    height: parent.height
                    style: comboStl
                    model: InfoControl.listTypeReport
                    currentIndex: InfoControl.indexTypeReport
                    onActivated: {
                        InfoControl.indexTypeReport = index
                        root.showText()
                    }
                }
            }
            Row {
                height: root.textHeight * 2
                spacing: apWin.ppp * 10
                visible: InfoControl.indexTypeReport === 0 || InfoControl.indexTypeReport === 2
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Period:")
                    color: apWin.colorText
                    font.pixelSize: apWin.p
                }
                ComboBox {
                    id: periodBox
                    objectName: "periodBox"
                    width: root.textHeight * 5 * 2
                    height: parent.height
                    style: comboStl
                    model: InfoControl.listForecastPeriod
                    currentIndex: InfoControl.indexForecastPeriod
                    onActivated: InfoControl.indexForecastPeriod = index
                }
            }
            Row {
                height: root.textHeight * 2
                spacing: apWin.ppp * 10
                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: qsTr("Astrologer:")
                    color: apWin.colorText
                    font.pixelSize: apWin.p
                }
                ComboBox {
                    id: layoutBox
                    objectName: "layoutBox"
                    width: root.textHeight * 5 * 2
                    height: parent.height
                    style: comboStl
                    model: InfoControl.listAstrologer
                    currentIndex: InfoControl.indexAstrologer
                    onActivated: {
                        InfoControl.indexAstrologer = index
                        textArea.cursorPosition = 0
                    }
                }
            }
            Button {
                objectName: "editButton"
                width: root.textHeight * 6
                height: root.textHeight * 2
                style: btnStl
                text: qsTr("Edit")
                onClicked: InfoControl.openReportManager()
            }
            Button {
                objectName: "saveButton"
                width: root.textHeight * 6
                height: root.textHeight * 2
                style: btnStl
                text: qsTr("Save")
                onClicked: InfoControl.saveReport()
            }
        }
    }

    MessageBox {
        id: saveMessage
        objectName: "saveMessage"
        anchors.fill: parent
        textBtnOk: ""
    }

    PopupWait {
        id: wait
        objectName: "readingWait"
        anchors.centerIn: parent
        width: apWin.ppp * 75
        height: apWin.ppp * 75
    }
}
