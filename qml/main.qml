import QtQuick 2.5
import QtQuick.Window 2.2
import "controls"
import "modules"
import Register 1.0
import WindowCodes 1.0

// The main window. Every other QML file takes its palette, size units, fonts, control styles
// and context menu from here, through the id apWin.
Rectangle {
    id: apWin
    color: "#202020"

    property double ppp: cGlobal.ppp
    property int p: cGlobal.pixelSize
    property int h1: p * 1.2
    property int h6: p * 0.75
    property bool isStartNewProgram: cGlobal.isStartNewProgram

    property color color1: "#F3F3F3"
    property color colorBorder: "#545454"
    property color colorBorder1: "#464646"
    property color colorText: "#FEFEFE"
    property color colorText1: "#B0B0B0"
    property color colorTextDisable: "#434343"
    property color colorDialog: "#363636"
    // What an empty field hints at: dimmer than a typed text, yet readable at 4.5:1 on the
    // dialogs' ground.
    property color colorHint: "#A0A0A0"
    // The accent of the arrows and chevrons that show what a control does: lighter than the
    // window's accent, so that they stand out at 3:1 from every ground they lie on.
    property color colorAccentSymbol: "#E2619F"

    // Calls the pages listen to (Connections { target: apWin }): the window itself has nothing
    // to do on them but pass them on.
    // The current page refreshes itself (after a data check).
    signal updateCurrentWindow()
    // A press somewhere on the pages.
    signal changedActive()
    // A page (a WindowCodes.TypeWindow code) or a data panel (a WindowCodes.TypeShownPanel code) came up.
    signal windowChanged(int win)
    // A press anywhere in the window: open popups close.
    signal clickedGlobalMouse()

    onClickedGlobalMouse: mainForm.hideMapArea()

    // A press outside a field that ends its editing there (a date field) takes the focus from it,
    // so that its typed value counts.
    function endEditingOutside(x, y) {
        var editor = apWin.Window.activeFocusItem
        if (!editor || editor.endsEditingOnPressOutside !== true)
            return
        var at = editor.mapFromItem(apWin, x, y)
        if (!editor.contains(at))
            apWin.forceActiveFocus()
    }

    // The push button (of the controls' kind, which answer Space alone) that holds the keys, if
    // one does: Enter presses it as Space would, in a box before the box's default button.
    function focusedPushButton() {
        var focused = apWin.Window.activeFocusItem
        if (!focused || focused.isDefault === undefined || focused.menu === undefined
                || typeof focused.clicked !== "function")
            return null
        return focused.enabled && focused.visible ? focused : null
    }

    function pressFocusedButton() {
        var button = focusedPushButton()
        if (button === null)
            return false
        button.clicked()
        return true
    }

    Keys.onReturnPressed: event.accepted = pressFocusedButton()
    Keys.onEnterPressed: event.accepted = pressFocusedButton()

    function correctData() {
        var type = cMediator.correctData
        if (type > 0)
            mesInfoCorrectData.showType(type)
        updateCurrentWindow()
    }

    function showNotice() {
        if (cPersData.notice === "")
            return
        mesNotice.textTitle = qsTr("Warning")
        mesNotice.textInfo = cPersData.notice
        cPersData.clearNotice()
        mesNotice.show()
    }

    FontLoader { id: fontCommon; name: cGlobal.fontName }
    FontLoader { id: fontKelmarith; source: "qrc:///fonts/KelmarithFont.ttf" }

    // Ctrl+Q ends the program from anywhere in the window, as the close button does.
    Shortcut {
        sequence: "Ctrl+Q"
        context: Qt.ApplicationShortcut
        onActivated: apWin.Window.window.close()
    }

    // Frame of the combo boxes. A style shows it through a Loader that names the combo box
    // (comboBox): the frame itself is made outside the style, where no control is known.
    Component {
        id: rectangleComboBox
        Rectangle {
            readonly property Item comboBox: parent ? parent.comboBox : null
            readonly property bool isEnabled: comboBox === null || comboBox.enabled
            implicitWidth: apWin.p * 10
            implicitHeight: apWin.p * 2
            color: "transparent"
            border.width: 1
            border.color: isEnabled ? apWin.colorBorder : apWin.colorBorder1
            FocusMark { target: comboBox; anchors.margins: 0 }
            Rectangle {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                height: parent.height * 0.9
                width: height
                color: "transparent"
                border.width: 1
                border.color: parent.border.color
                Text {
                    anchors.centerIn: parent
                    text: comboBox !== null && comboBox.pressed ? "\uf107" : "\uf105"
                    font.family: fontKelmarith.name
                    font.bold: true
                    font.pixelSize: apWin.p
                    color: isEnabled ? apWin.colorAccentSymbol : apWin.colorTextDisable
                }
            }
        }
    }

    // The controls' styles, read once the first frame is out (see controls/ControlStyles.qml).
    // Whatever makes such a control before then asks for them first (needControlStyles()).
    property bool controlStylesWanted: false
    function needControlStyles() {
        controlStylesWanted = true
    }
    Loader {
        id: controlStyles
        active: apWin.controlStylesWanted || apWin.batchesMade >= 1
        source: "controls/ControlStyles.qml"
    }
    readonly property Component btnStl: controlStyles.item ? controlStyles.item.btnStl : null
    readonly property Component btnStlColor: controlStyles.item ? controlStyles.item.btnStlColor : null
    readonly property Component btnStlAwesome: controlStyles.item ? controlStyles.item.btnStlAwesome : null
    readonly property Component comboStlCenter: controlStyles.item ? controlStyles.item.comboStlCenter : null
    readonly property Component comboStl: controlStyles.item ? controlStyles.item.comboStl : null
    readonly property Component spinBoxStl: controlStyles.item ? controlStyles.item.spinBoxStl : null

    MainForm {
        id: mainForm
        objectName: "mainForm"
        anchors.fill: parent
        onPressedOnPages: apWin.changedActive()
        onOpenPersonal: {
            personalPage().show()
            apWin.windowChanged(WindowCodes.ShownPersonal)
        }
        onOpenAstroSettings: {
            astroSettingPage().show()
            apWin.windowChanged(WindowCodes.ShownAstroSetting)
        }
        onOpenPartners: {
            partnersPage().show()
            apWin.windowChanged(WindowCodes.ShownPartners)
        }
    }

    // The data pages (personal, chart settings, partners) lie here, above the pages, each filling
    // the window and hidden until the person panel opens it. The first frame shows none of them:
    // their files are read and they are made after it, or at once when one is asked for before
    // that.

    property bool firstFrameShown: false

    // What the first frame does not show is made after it in batches, one a turn of the event
    // loop, so that none holds the window up long (each data page takes tens of milliseconds):
    // the controls' styles, the chart settings page, the personal page, the partners page, then
    // the controls the first page drew as faces only (firstPageComplete).
    property int batchesMade: 0
    readonly property int batchCount: 5
    readonly property bool firstPageComplete: batchesMade >= batchCount

    function makeNextBatch() {
        ++batchesMade
        if (batchesMade < batchCount)
            Qt.callLater(makeNextBatch)
    }

    Connections {
        target: apWin.firstFrameShown ? null : apWin.Window.window
        // Once the frame is out: its other receivers come first.
        function onFrameSwapped() { Qt.callLater(function() { apWin.firstFrameShown = true }) }
    }
    onFirstFrameShownChanged: Qt.callLater(makeNextBatch)
    // Then the pages' modules are read and compiled ahead, on the engine's loader thread.
    onFirstPageCompleteChanged: {
        if (firstPageComplete)
            mainForm.prepareModules()
    }

    // The page of a data page loader, made now if it was not yet.
    function dataPage(loader) {
        needControlStyles()
        loader.active = true
        return loader.item
    }
    function astroSettingPage() { return dataPage(astroSettingLoader) }
    function personalPage() { return dataPage(personalLoader) }
    function partnersPage() { return dataPage(partnersLoader) }

    Loader {
        id: astroSettingLoader
        anchors.fill: parent
        active: apWin.batchesMade >= 2
        source: "modules/WidgetAstroSetting.qml"
        onLoaded: item.objectName = "astroSettingPage"
    }

    Loader {
        id: personalLoader
        anchors.fill: parent
        active: apWin.batchesMade >= 3
        source: "modules/WidgetPersonalInfo.qml"
        onLoaded: item.objectName = "personalPage"
    }

    Loader {
        id: partnersLoader
        anchors.fill: parent
        active: apWin.batchesMade >= 4
        source: "modules/WidgetPartnersInfo.qml"
        onLoaded: item.objectName = "partnersPage"
    }

    MessageBox {
        id: mesInfoInNow
        objectName: "mesInfoInNow"
        anchors.fill: parent
        textInfo: qsTr("Would you like to open<br>online quick start guide?")
        textBtnOk: qsTr("Open")
        textBtnCancel: qsTr("Cancel")
        onOk: cGlobal.getOpenInfoWindow()
    }

    MessageBox {
        id: mesInfoCorrectData
        objectName: "mesInfoCorrectData"
        anchors.fill: parent
        property int type: 0
        textTitle: qsTr("Warning")
        textBtnOk: qsTr("Choose Location")
        onOk: {
            if (type === 1)
                personalPage().showPersLocationSetting()
            else if (type === 2)
                personalPage().showLocalLocationSetting()
            else
                partnersPage().showPartnerLocationSetting()
        }

        function showType(t) {
            type = t
            textInfo = t === 1 ? qsTr("Provide your birth location")
                               : t === 2 ? qsTr("Provide your current location")
                                         : qsTr("Provide your partner location")
            show()
        }
    }

    MessageBox {
        id: mesInfoChoosePartner
        objectName: "mesInfoChoosePartner"
        anchors.fill: parent
        textTitle: qsTr("Warning")
        textInfo: qsTr("You must choose a partner")
        textBtnOk: qsTr("Choose")
        textBtnCancel: qsTr("Cancel")
        // What the page that asks does when no partner is chosen; none for a plain show().
        property var declined: null

        function ask(whenDeclined) {
            declined = whenDeclined
            show()
        }

        onOk: {
            declined = null
            partnersPage().show()
            apWin.windowChanged(WindowCodes.ShownPartners)
        }
        onCancel: {
            var whenDeclined = declined
            declined = null
            if (whenDeclined)
                whenDeclined()
        }
    }

    MessageBox {
        id: mesNotice
        objectName: "mesNotice"
        // Notices name the user's files and join several with line breaks.
        textFormat: Text.PlainText
        anchors.fill: parent
        textTitle: qsTr("Warning")
    }

    Connections {
        target: cPersData
        function onNoticeChanged() { apWin.showNotice() }
    }

    Register {
        id: updateCheck
        onMessageUpdate: {
            downloadMessage.textInfo = msg
            downloadMessage.show()
        }
        onUpdateSize: progressBar.totalValue = size
        onLoadedBytes: {
            progressBar.value = bytes
            if (!progressBar.visible)
                progressBar.show()
        }
        onMessage: {
            mesNotice.textTitle = title
            mesNotice.textInfo = msg
            mesNotice.show()
        }
        onDownloadFinished: progressBar.hide()
    }

    DownloadMessageBox {
        id: downloadMessage
        objectName: "downloadMessage"
        anchors.fill: parent
        hasPages: updateCheck.checksForUpdates
        onClicked: updateCheck.updateProgram(exec)
    }

    WidgetProgressBar {
        id: progressBar
        objectName: "downloadProgress"
        anchors.fill: parent
        textInfo: qsTr("Downloading...")
        onCancel: updateCheck.downloadCancel()
    }

    ContextMenu {
        id: contextMenu
        objectName: "contextMenu"
        z: 10
    }

    ToolTip {
        id: toolTip
        objectName: "toolTip"
    }

    // Sees every press first and lets it go on.
    MouseArea {
        anchors.fill: parent
        z: 100
        onPressed: {
            mouse.accepted = false
            // A press on the context menu is for its buttons, on the text it was opened for.
            if (contextMenu.visible && contextMenu.contains(contextMenu.mapFromItem(apWin, mouse.x, mouse.y)))
                return
            contextMenu.hide()
            apWin.endEditingOutside(mouse.x, mouse.y)
            apWin.clickedGlobalMouse()
        }
    }

    Component.onCompleted: {
        console.log("width:", Screen.width)
        console.log("height:", Screen.height)
        console.log("pixelDensity:", Screen.pixelDensity)
        console.log("logicalPixelDensity:", Screen.logicalPixelDensity)
        console.log("pixelSize:", cGlobal.pixelSize)
        console.log("pointSize:", cGlobal.pointSize)
        console.log("ppp:", cGlobal.ppp)
        console.log("correctData", cMediator.correctData)
        // The location check asks when the user leaves the data pages, not at every start.
        if (isStartNewProgram)
            mesInfoInNow.show()
        else
            updateCurrentWindow()
        showNotice()
    }
}
