import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"
import "../delegates"
import WindowCodes 1.0

// The user's birth data and present place. Shown anew from the stored data every time; Ok
// commits both, Cancel leaves everything as it was. A recent entry picked here fills the page
// and, with its partners, is taken over only by Ok.
Item {
    id: root

    visible: false

    // The partner list of the recent entry picked since the page opened; null when none was.
    property var pickedPartners: null

    function show() {
        visible = true
        area.contentY = 0
        cMediator.setOpenDialog(WindowCodes.DialogPersonal, WindowCodes.DialogOpen)
        pickedPartners = null
        loadFields()
        shell.state = "openPers"
        arrowUp.startBlink()
        arrowDown.startBlink()
    }

    function hide() {
        visible = false
        shell.state = ""
    }

    function loadFields() {
        personForm.setData(cPersData.persData())
        localBlock.usePersonalData = cPersData.usePersonalData
        localBlock.setData(cPersData.localData())
    }

    function showPersLocationSetting() {
        show()
        personForm.showLocationSetting()
    }

    function showLocalLocationSetting() {
        show()
        localBlock.showLocationSetting()
    }

    function accept() {
        cMediator.setOpenDialog(WindowCodes.DialogPersonal, WindowCodes.DialogOk)
        cPersData.setPersData(personForm.getData())
        cPersData.usePersonalData = localBlock.usePersonalData
        cPersData.setLocalData(localBlock.getData())
        if (pickedPartners !== null)
            cPersData.setPartnerList(pickedPartners)
        cPersData.updateData()
        apWin.correctData()
        hide()
    }

    function cancel() {
        hide()
        cMediator.setOpenDialog(WindowCodes.DialogPersonal, WindowCodes.DialogCancel)
    }

    // Scrolls so that the content position pos (a field's top) is in view.
    function showPosition(pos) {
        // With room for the focus mark around the field, so that the mark shows whole.
        var room = Math.max(3, apWin.ppp * 3)
        if (pos - room < area.contentY || pos + apWin.p * 2 + room > area.contentY + area.height)
            area.contentY = Math.max(0, Math.min(pos - room, area.contentHeight - area.height))
    }

    function scrollBy(step) {
        area.contentY = Math.max(0, Math.min(area.contentY + step, area.contentHeight - area.height))
    }

    function updateArrows() {
        if (area.contentHeight <= area.height) {
            arrowUp.visible = false
            arrowDown.visible = false
            return
        }
        arrowUp.visible = area.contentY > area.y
        arrowDown.visible = area.contentY + area.height < area.contentHeight
    }

    ShellWidget {
        id: shell
        objectName: "personalShell"
        anchors.fill: parent
        // The recent page and the city chooser take its place; left visible, its buttons would
        // show beneath theirs.
        visible: !recent.visible && !personForm.chooserOpen && !localBlock.chooserOpen
        windowHeight: Math.min(apWin.ppp * 560, root.height - apWin.ppp * 20)

        onClickedOk: root.accept()
        onClickedCancel: root.cancel()

        Text {
            id: title
            width: parent.width
            text: qsTr("Personal Birth Information")
            color: apWin.color1
            font.pixelSize: apWin.h1
            horizontalAlignment: Text.AlignHCenter
        }

        PointWay {
            id: arrowUp
            objectName: "arrowUp"
            anchors.top: title.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: 0
            opacity: 0
            type: typePoint.up
            onPressButton: root.scrollBy(-apWin.ppp * 10)
            onClikedButton: root.scrollBy(-apWin.ppp * 20)
        }

        ScrollArea {
            id: area
            objectName: "personalArea"
            anchors.top: arrowUp.bottom
            width: parent.width
            height: parent.height - title.height - buttonRow.height - apWin.ppp * 7
            verticalScroll: true
            contentWidth: width
            // At least the page's usual height; more where a form grows (a birth-time note
            // wrapped to several lines), so that its last lines can be scrolled to.
            contentHeight: Math.max(apWin.ppp * 450, pageColumn.height)

            onContentYChanged: root.updateArrows()
            onContentHeightChanged: root.updateArrows()
            onHeightChanged: {
                if (contentHeight <= height) {
                    arrowUp.visible = false
                    arrowDown.visible = false
                } else {
                    if (contentY > y)
                        arrowUp.visible = true
                    if (contentY + height < contentHeight)
                        arrowDown.visible = true
                }
            }

            Column {
                id: pageColumn
                width: area.width
                spacing: apWin.ppp * 25

                PersonalInfoDelegate {
                    id: personForm
                    objectName: "personForm"
                    width: parent.width
                    isName: true
                    onFocusPositionChanged: root.showPosition(y + pos)
                }

                LocalInfoItem {
                    id: localBlock
                    objectName: "localBlock"
                    width: parent.width
                    title: qsTr("Current Location")
                    onFocusPositionChanged: root.showPosition(y + pos)
                }
            }
        }

        PointWay {
            id: arrowDown
            objectName: "arrowDown"
            anchors.top: area.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: parent.width
            height: 0
            opacity: 0
            type: typePoint.down
            onPressButton: root.scrollBy(apWin.ppp * 10)
            onClikedButton: root.scrollBy(apWin.ppp * 20)
        }

        Row {
            id: buttonRow
            anchors.bottom: parent.bottom
            anchors.horizontalCenter: parent.horizontalCenter
            width: Math.min(parent.width, apWin.p * 24 + apWin.ppp * 10)
            spacing: apWin.ppp * 10

            Button {
                objectName: "importButton"
                width: (buttonRow.width - buttonRow.spacing * 2) / 4
                text: "\uf07c"
                style: btnStlAwesome
                onClicked: {
                    cPersData.importData()
                    personForm.setData(cPersData.persData())
                }
            }
            Button {
                objectName: "recentButton"
                width: (buttonRow.width - buttonRow.spacing * 2) / 2
                text: qsTr("Recent")
                style: btnStl
                onClicked: recent.show()
            }
            Button {
                objectName: "exportButton"
                width: (buttonRow.width - buttonRow.spacing * 2) / 4
                text: "\uf0c7"
                style: btnStlAwesome
                onClicked: {
                    cPersData.setPersData(personForm.getData())
                    cPersData.updateData()
                    if (!cPersData.exportData())
                        saveFailed.show()
                }
            }
        }

        states: State {
            name: "openPers"
            PropertyChanges { target: area; height: shell.contentHeight - title.height - buttonRow.height - apWin.ppp * 7 - apWin.ppp * 30 }
            PropertyChanges { target: arrowUp; height: apWin.ppp * 15; opacity: 1 }
            PropertyChanges { target: arrowDown; height: apWin.ppp * 15; opacity: 1 }
        }

        transitions: Transition {
            NumberAnimation { properties: "height"; duration: 200; easing.type: Easing.InOutQuad }
            NumberAnimation { properties: "opacity"; duration: 300; easing.type: Easing.InExpo }
        }
    }

    WidgetRecent {
        id: recent
        objectName: "recentPage"
        anchors.fill: parent
        onDataChoice: {
            if (index < 0)
                return
            var entry = cPersData.recentEntry(index)
            personForm.setData(entry.persData)
            localBlock.setData(entry.localData)
            root.pickedPartners = entry.partnersData
        }
    }

    MessageBox {
        id: saveFailed
        objectName: "saveFailed"
        anchors.fill: parent
        textTitle: qsTr("Error")
        textInfo: qsTr("Saving file failed.")
    }
}
