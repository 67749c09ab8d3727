import QtQuick 2.5
import QtQuick.Controls 1.4
import QtQuick.Window 2.2
import "../controls"
import WindowCodes 1.0

// The chart settings dialog: the global switches, the wheel's start-up chart, the date order and
// the UI scale, with the doors to the point colours and the aspect orbs. Ok hands everything to
// the chart settings and redraws every view; Cancel leaves the stored settings as they were.
Item {
    id: root

    property var common: cAstroSettings.common
    property var moonSun: cAstroSettings.moonSun
    property var inner: cAstroSettings.innerPlanets
    property var outer: cAstroSettings.outerPlanets
    property var other: cAstroSettings.otherPlanets
    // The screen a scale choice is tried against: the one the window is on.
    property size screenSize: Qt.size(Screen.width, Screen.height)

    visible: false

    // The combo boxes show the settings as they are now, not what was picked before a Cancel.
    function show() {
        startWheel.currentIndex = cAstroSettings.startWheelPos
        formatDate.currentIndex = cAstroSettings.indexFormatDate
        scale.currentIndex = cAstroSettings.indexScale
        area.contentY = 0
        visible = true
        cMediator.setOpenDialog(WindowCodes.DialogAstroSetting, WindowCodes.DialogOpen)
    }

    function hide() {
        visible = false
    }

    // The rows of a switch model as the chart settings take them back (labels stay behind).
    function toVariant(model) {
        var list = []
        for (var i = 0; i < model.count; ++i) {
            var row = model.get(i)
            list.push({ "idAstro": row._idAstro, "name": row._name, "checked": row._checked })
        }
        return list
    }

    function accept() {
        cMediator.setOpenDialog(WindowCodes.DialogAstroSetting, WindowCodes.DialogOk)
        cAstroSettings.startWheelPos = startWheel.currentIndex
        cAstroSettings.common = toVariant(switches.mCommon)
        cAstroSettings.moonSun = toVariant(switches.mMoonSun)
        cAstroSettings.innerPlanets = toVariant(switches.mInner)
        cAstroSettings.outerPlanets = toVariant(switches.mOuter)
        cAstroSettings.otherPlanets = toVariant(switches.mOther)
        cAstroSettings.indexFormatDate = formatDate.currentIndex
        if (cAstroSettings.indexScale !== scale.currentIndex) {
            mesRestart.show()
            cAstroSettings.indexScale = scale.currentIndex
            cAstroSettings.save()
        } else {
            hide()
            cAstroSettings.indexScale = scale.currentIndex
            cAstroSettings.save()
            cPersData.updateData()
        }
    }

    // Nothing picked here survives: the date order already set for its example goes back too.
    function cancel() {
        hide()
        cAstroSettings.revert()
        cMediator.setOpenDialog(WindowCodes.DialogAstroSetting, WindowCodes.DialogCancel)
    }

    ShellWidget {
        id: shell
        anchors.fill: parent
        windowHeight: Math.min(apWin.ppp * 560, root.height - apWin.ppp * 20)

        onClickedOk: root.accept()
        onClickedCancel: root.cancel()

        ScrollArea {
            id: area
            objectName: "settingsArea"
            anchors.fill: parent
            verticalScroll: true
            contentWidth: width
            contentHeight: content.height

            Column {
                id: content
                width: area.width - apWin.ppp * 15
                spacing: apWin.ppp * 7

                Text {
                    width: parent.width
                    text: qsTr("Astrological settings")
                    color: apWin.color1
                    font.pixelSize: apWin.h1
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                Item { width: 1; height: apWin.ppp * 15 - parent.spacing }

                Item {
                    width: parent.width
                    height: startWheel.height

                    Text {
                        anchors.left: parent.left
                        anchors.right: startWheel.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Start Wheel Time:")
                        color: apWin.colorText
                        font.pixelSize: apWin.p
                        wrapMode: Text.WordWrap
                    }
                    FormComboBox {
                        id: startWheel
                        objectName: "startWheelBox"
                        anchors.right: parent.right
                        width: apWin.p * 15
                        style: comboStl
                        model: [qsTr("Current Time, Position"), qsTr("Personal Data")]
                    }
                }

                Rectangle { width: parent.width; height: apWin.ppp; color: apWin.colorBorder1 }

                AstroSetting {
                    id: switches
                    objectName: "globalSwitches"
                    width: parent.width
                    common: root.common
                    moonSun: root.moonSun
                    inner: root.inner
                    outer: root.outer
                    other: root.other
                }

                Rectangle { width: parent.width; height: apWin.ppp; color: apWin.colorBorder1 }

                Text {
                    width: parent.width
                    text: qsTr("Other settings")
                    color: apWin.color1
                    font.pixelSize: apWin.h1
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }

                Row {
                    anchors.horizontalCenter: parent.horizontalCenter
                    spacing: apWin.ppp * 10

                    Button {
                        objectName: "colorsButton"
                        width: (content.width - parent.spacing) / 2
                        text: qsTr("Colors for planets")
                        style: btnStl
                        onClicked: colorsPage.show()
                    }
                    Button {
                        objectName: "aspectPageButton"
                        width: (content.width - parent.spacing) / 2
                        text: qsTr("Aspect page")
                        style: btnStl
                        onClicked: aspectPage.show()
                    }
                }

                Item {
                    width: parent.width
                    height: formatDate.height

                    Text {
                        id: formatLabel
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Format Date:")
                        color: apWin.colorText
                        font.pixelSize: apWin.p
                    }
                    Text {
                        objectName: "exampleDate"
                        anchors.left: formatLabel.right
                        anchors.right: formatDate.left
                        anchors.rightMargin: apWin.ppp * 10
                        anchors.verticalCenter: parent.verticalCenter
                        text: cAstroSettings.exampleDate
                        color: apWin.colorText1
                        font.pixelSize: apWin.p
                        horizontalAlignment: Text.AlignRight
                    }
                    FormComboBox {
                        id: formatDate
                        objectName: "formatDateBox"
                        anchors.right: parent.right
                        width: apWin.p * 12
                        style: comboStl
                        model: cAstroSettings.listFormatDate
                        onActivated: cAstroSettings.indexFormatDate = index
                    }
                }

                Item {
                    width: parent.width
                    height: scale.height

                    Text {
                        anchors.left: parent.left
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Scale:")
                        color: apWin.colorText
                        font.pixelSize: apWin.p
                    }
                    FormComboBox {
                        id: scale
                        objectName: "scaleBox"
                        anchors.right: parent.right
                        width: apWin.p * 12
                        style: comboStl
                        model: cAstroSettings.listScale
                        // A scale whose smallest window does not fit the screen would be set back
                        // to "Auto" at the next start: it is refused now, with the ones that fit.
                        onActivated: {
                            if (cGlobal.scaleFits(index, root.screenSize))
                                return
                            mesScaleFit.textInfo = qsTr("Scale %1 does not fit this screen (%2 x %3); the scales that fit: %4.")
                                .arg(cAstroSettings.listScale[index]).arg(root.screenSize.width)
                                .arg(root.screenSize.height).arg(cGlobal.fittingScales(root.screenSize).join(", "))
                            currentIndex = cAstroSettings.indexScale
                            mesScaleFit.show()
                        }
                    }
                }

                Rectangle { width: parent.width; height: apWin.ppp; color: apWin.colorBorder1 }

                Text {
                    width: parent.width
                    text: "<a href=\"" + cGlobal.homeSite + "\">" + cGlobal.nameProgram + "</a>"
                    textFormat: Text.RichText
                    linkColor: "#1775F5"
                    font.pixelSize: apWin.p
                    horizontalAlignment: Text.AlignHCenter
                    onLinkActivated: Qt.openUrlExternally(link)
                }

                Text {
                    width: parent.width
                    text: cGlobal.versionProgram
                    color: apWin.colorText1
                    font.pixelSize: apWin.p
                    horizontalAlignment: Text.AlignHCenter
                }

                Text {
                    objectName: "updatesFromPackages"
                    width: parent.width
                    visible: !updateCheck.checksForUpdates
                    text: qsTr("Updates come from the package manager.")
                    color: apWin.colorText1
                    font.pixelSize: apWin.p
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
            }
        }
    }

    WidgetColorsPlanets {
        id: colorsPage
        objectName: "colorsPage"
        anchors.fill: parent
    }

    WidgetAspectPage {
        id: aspectPage
        objectName: "aspectPage"
        anchors.fill: parent
    }

    MessageBox {
        id: mesScaleFit
        objectName: "mesScaleFit"
        anchors.fill: parent
        textFormat: Text.PlainText
    }

    MessageBox {
        id: mesRestart
        objectName: "mesRestart"
        anchors.fill: parent
        textInfo: qsTr("Settings \"Scale\" will be applied after restarting")
        textBtnAdditional: qsTr("Restart")
        textBtnOk: qsTr("Ok")
        onOk: {
            cPersData.updateData()
            root.hide()
        }
        onAdditional: {
            root.hide()
            cMediator.restart()
        }
    }
}
