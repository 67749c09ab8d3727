import QtQuick 2.5
import QtQuick.Controls 1.4
import PrintView 1.0
import WindowCodes 1.0

// The print page: the preview of the chosen report layout above one row of controls to choose,
// edit, create and delete layouts, render the preview anew and save the report as PDF.
Item {
    id: root

    readonly property real rowHeight: apWin.p * 2

    // The main window's refresh after a data check.
    function repaint() {
        if (pView.listLayout.length > 0)
            pView.repaint()
    }
    // The page has become the current one: it comes up at once; a missing preview is rendered
    // right after, the busy indicator running meanwhile.
    function show() {
        pView.visible = true
        pView.repaint()
    }

    Column {
        anchors.fill: parent
        spacing: apWin.ppp * 10

        Item {
            width: parent.width
            height: parent.height - controls.height - parent.spacing

            PrintView {
                id: pView
                objectName: "printView"
                anchors.fill: parent
                visible: false

                onIndexLayoutChanged: {
                    cBoxType.currentIndex = pView.indexLayout
                    wait.stop()
                }
                onOperationFinised: {
                    if (pView.isEdit) {
                        refreshButton.enabled = true
                        wait.stop()
                    }
                }
                onIsEditChanged: refreshButton.enabled = pView.isEdit
                onRenderingItemChanged: {
                    if (pView.renderingItem !== "")
                        wait.start()
                    else
                        wait.stop()
                }
            }
        }

        Row {
            id: controls
            objectName: "printControls"
            height: root.rowHeight
            spacing: apWin.ppp * 10

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Choose Layout:")
                color: apWin.colorText
                font.pixelSize: apWin.p
            }
            ComboBox {
                id: cBoxType
                objectName: "layoutBox"
                width: apWin.p * 14
                height: parent.height
                style: comboStl
                model: pView.listLayout
                currentIndex: pView.indexLayout
                onActivated: {
                    wait.start()
                    pView.indexLayout = index
                }
            }
            Button {
                objectName: "editButton"
                width: apWin.p * 6
                height: parent.height
                style: btnStl
                text: qsTr("Edit")
                enabled: pView.isEdit
                onClicked: pView.editLayout(cBoxType.currentText)
            }
            Button {
                objectName: "newButton"
                width: apWin.p * 6
                height: parent.height
                style: btnStl
                text: qsTr("New")
                onClicked: pView.newLayout()
            }
            Button {
                objectName: "deleteButton"
                width: apWin.p * 6
                height: parent.height
                style: btnStl
                text: qsTr("Delete")
                enabled: pView.isEdit
                onClicked: pView.deleteLayout(cBoxType.currentText)
            }
        }
        // The refresh and save buttons keep to the right edge of the page.
    }

    Row {
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: root.rowHeight
        spacing: apWin.ppp * 10

        Button {
            id: refreshButton
            objectName: "refreshButton"
            width: apWin.p * 3
            height: parent.height
            style: btnStlAwesome
            text: "\uf021"
            enabled: pView.isEdit
            onClicked: {
                refreshButton.enabled = false
                wait.start()
                pView.refresh()
            }
        }
        Button {
            objectName: "saveButton"
            width: apWin.p * 6
            height: parent.height
            style: btnStl
            text: qsTr("Save")
            enabled: pView.isEdit
            onClicked: {
                wait.start()
                pView.saveReport()
            }
        }
    }

    // Another page has come up: a render still running is no longer wanted.
    Connections {
        target: apWin
        function onWindowChanged(win) {
            if (win !== WindowCodes.WindowPrint) {
                pView.cancelRender()
                wait.stop()
            }
        }
    }

    PopupWait {
        id: wait
        objectName: "printWait"
        anchors.centerIn: parent
        width: apWin.ppp * 75
        height: apWin.ppp * 75
    }
    // The chart item the running render is painting, under the busy indicator. It stands over
    // the white sheet of the preview, so it carries its own dark plate for the light text.
    Rectangle {
        objectName: "renderingItemPlate"
        anchors.top: wait.bottom
        anchors.topMargin: apWin.ppp * 10
        anchors.horizontalCenter: parent.horizontalCenter
        visible: pView.renderingItem !== ""
        width: renderingItem.implicitWidth + apWin.p
        height: renderingItem.implicitHeight + apWin.p / 2
        radius: apWin.ppp * 3
        color: apWin.colorDialog
        border.color: apWin.colorBorder

        Text {
            id: renderingItem
            objectName: "renderingItem"
            anchors.centerIn: parent
            text: qsTr("Rendering: %1").arg(pView.renderingItem)
            textFormat: Text.PlainText
            color: apWin.colorText
            font.pixelSize: apWin.p
        }
    }
}
