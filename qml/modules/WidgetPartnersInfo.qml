import QtQuick 2.5
import QtQuick.Controls 1.4
import "../controls"
import "../delegates"
import WindowCodes 1.0

// The three partners; at most one is switched on, and that one is charted with the user.
// Shown anew from the stored data every time; Ok commits all three.
Item {
    id: root

    visible: false

    readonly property var forms: [partner1, partner2, partner3]

    function show() {
        visible = true
        cMediator.setOpenDialog(WindowCodes.DialogPartners, WindowCodes.DialogOpen)
        var partners = cPersData.partnersData()
        for (var i = 0; i < forms.length; ++i)
            forms[i].setData(partners[i])
    }

    function hide() {
        visible = false
    }

    function showPartnerLocationSetting() {
        show()
        var partners = cPersData.partnersData()
        for (var i = 0; i < forms.length; ++i) {
            if (partners[i].isEnabled) {
                forms[i].showLocationSetting()
                return
            }
        }
    }

    function accept() {
        for (var i = 0; i < forms.length; ++i)
            cPersData.setPartnersData(forms[i].getData(), i)
        cPersData.updateData()
        cMediator.setOpenDialog(WindowCodes.DialogPartners, WindowCodes.DialogOk)
        apWin.correctData()
        hide()
    }

    function cancel() {
        hide()
        cMediator.setOpenDialog(WindowCodes.DialogPartners, WindowCodes.DialogCancel)
    }

    // Partner `index` was switched on: the others go off.
    function onlyEnabled(index) {
        for (var i = 0; i < forms.length; ++i) {
            if (i !== index)
                forms[i].setEnabled(false)
        }
    }

    function showPosition(pos) {
        // With room for the focus mark around the field, so that the mark shows whole.
        var room = Math.max(3, apWin.ppp * 3)
        if (pos - room < area.contentY || pos + apWin.p * 2 + room > area.contentY + area.height)
            area.contentY = Math.max(0, Math.min(pos - room, area.contentHeight - area.height))
    }

    ShellWidget {
        id: shell
        objectName: "partnersShell"
        anchors.fill: parent
        // A city chooser takes its place; left visible, its buttons would show beneath the
        // chooser's.
        visible: !partner1.chooserOpen && !partner2.chooserOpen && !partner3.chooserOpen
        windowHeight: Math.min(apWin.ppp * 560, root.height - apWin.ppp * 20)

        onClickedOk: root.accept()
        onClickedCancel: root.cancel()

        Text {
            id: title
            width: parent.width
            text: qsTr("Partners Birth Information")
            color: apWin.color1
            font.pixelSize: apWin.h1
            horizontalAlignment: Text.AlignHCenter
        }

        ScrollArea {
            id: area
            objectName: "partnersArea"
            anchors.top: title.bottom
            anchors.topMargin: apWin.ppp * 7
            anchors.bottom: parent.bottom
            width: parent.width
            verticalScroll: true
            contentWidth: width
            // At least the page's usual height; more where a form grows (a birth-time note
            // wrapped to several lines), so that its last lines can be scrolled to.
            contentHeight: Math.max(apWin.ppp * 357 * 3, partnerColumn.height)

            Column {
                id: partnerColumn
                width: area.width
                spacing: apWin.ppp * 25

                PersonalInfoDelegate {
                    id: partner1
                    objectName: "partner1"
                    width: parent.width
                    isName: true
                    isTitle: true
                    isPartner: true
                    checkEnabled: true
                    title: qsTr("Partner 1")
                    onEnableSwitchedOn: root.onlyEnabled(0)
                    onFocusPositionChanged: root.showPosition(y + pos)
                }
                PersonalInfoDelegate {
                    id: partner2
                    objectName: "partner2"
                    width: parent.width
                    isName: true
                    isTitle: true
                    isPartner: true
                    checkEnabled: true
                    title: qsTr("Partner 2")
                    onEnableSwitchedOn: root.onlyEnabled(1)
                    onFocusPositionChanged: root.showPosition(y + pos)
                }
                PersonalInfoDelegate {
                    id: partner3
                    objectName: "partner3"
                    width: parent.width
                    isName: true
                    isTitle: true
                    isPartner: true
                    checkEnabled: true
                    title: qsTr("Partner 3")
                    onEnableSwitchedOn: root.onlyEnabled(2)
                    onFocusPositionChanged: root.showPosition(y + pos)
                }
            }
        }
    }
}
