import QtQuick 2.5
import "controls"
import "modules"
import WindowCodes 1.0

// The seven pages share one area and slide sideways when the user switches between them; the
// row below holds the page buttons and the person panel.
Item {
    id: mainForm

    signal pressedOnPages()
    signal openPersonal()
    signal openAstroSettings()
    signal openPartners()

    // In TypeWindow order (app/WindowCodes.h): the index of a state is the code the Mediator is told.
    readonly property var pageStates: ["", "StateAspect", "StateEphemeris", "StateEphemerisChart",
                                       "StateMap", "StateInfoPlanet", "StatePrint"]
    readonly property int currentPage: pageStates.indexOf(state)
    readonly property var pages: [pageWheel, pageAspects, pageEphemerisTable, pageEphemerisChart,
                                  pageMap, pageInfo, pagePrint]

    // The readings page lets its text go whenever another page comes up.
    onStateChanged: {
        // currentPage may not have followed the new state yet. The new page is made visible
        // first, so that what it is asked below reaches shown views.
        var shown = pageStates.indexOf(state)
        for (var i = 0; i < pages.length; ++i)
            pages[i].current = i === shown
        pages[shown].made = true
        if (state !== "StateInfoPlanet" && pageInfo.content)
            pageInfo.content.hideText()
        if (state === "StatePrint")
            pagePrint.content.show()
    }

    Connections {
        target: apWin
        function onUpdateCurrentWindow() {
            if (mainForm.currentPage === WindowCodes.WindowInfoPlanet)
                pageInfo.content.updateData()
        }
    }

    states: [
        State { name: "StateAspect" },
        State { name: "StateEphemeris" },
        State { name: "StateEphemerisChart" },
        State { name: "StateMap" },
        State { name: "StateInfoPlanet" },
        State { name: "StatePrint" }
    ]

    // Makes page `page` (a WindowCodes.TypeWindow code) the current one; false when it already is.
    function showPage(page) {
        if (page === currentPage)
            return false
        state = pageStates[page]
        cMediator.setCurrentWindow(page)
        apWin.windowChanged(page)
        return true
    }

    // The modules of the pages not made yet are read and compiled ahead (see PageItem).
    function prepareModules() {
        for (var i = 0; i < pages.length; ++i) {
            if (!pages[i].made)
                pages[i].prepare()
        }
    }

    // A press anywhere in the window ends the map's glyph selection.
    function hideMapArea() {
        if (pageMap.content)
            pageMap.content.hideAreaPlanet()
    }

    // Refreshing the current page: the graphic ephemeris computes its window anew.
    Connections {
        target: apWin
        function onUpdateCurrentWindow() {
            if (mainForm.state === "StateEphemerisChart")
                pageEphemerisChart.content.repaint()
            else if (mainForm.state === "StatePrint")
                pagePrint.content.repaint()
        }
    }

    // Pages before the current one wait 2.5 page widths to the left, those after it to the right.
    function pageX(page) {
        if (page < currentPage)
            return -2.5 * pageArea.width
        if (page > currentPage)
            return 2.5 * pageArea.width
        return 0
    }

    Column {
        anchors.centerIn: parent
        width: parent.width - apWin.ppp * 20
        height: parent.height - apWin.ppp * 20

        Item {
            id: pageArea
            width: parent.width
            height: parent.height - bottomRow.height

            // Each page item holds its page module, filling it unless noted. The pages not shown
            // are disabled, so that Tab never walks into one of them.
            PageItem {
                id: pageWheel
                objectName: "pageWheel"
                x: pageX(WindowCodes.WindowChart)
                enabled: currentPage === WindowCodes.WindowChart
                current: true
                WidgetNatalChart { anchors.fill: parent }
            }
            PageItem {
                id: pageAspects
                objectName: "pageAspects"
                x: pageX(WindowCodes.WindowAspect)
                enabled: currentPage === WindowCodes.WindowAspect
                module: "pages/AspectsPage.qml"
            }
            PageItem {
                id: pageEphemerisTable
                objectName: "pageEphemerisTable"
                x: pageX(WindowCodes.WindowEphemeris)
                enabled: currentPage === WindowCodes.WindowEphemeris
                module: "pages/EphemerisTablePage.qml"
            }
            PageItem {
                id: pageEphemerisChart
                objectName: "pageEphemerisChart"
                x: pageX(WindowCodes.WindowEphemerisChart)
                enabled: currentPage === WindowCodes.WindowEphemerisChart
                module: "pages/EphemerisGraphPage.qml"
            }
            PageItem {
                id: pageMap
                objectName: "pageMap"
                x: pageX(WindowCodes.WindowMap)
                enabled: currentPage === WindowCodes.WindowMap
                module: "pages/MapPage.qml"
            }
            PageItem {
                id: pageInfo
                objectName: "pageInfo"
                x: pageX(WindowCodes.WindowInfoPlanet)
                enabled: currentPage === WindowCodes.WindowInfoPlanet
                module: "pages/ReadingsPage.qml"
            }
            PageItem {
                id: pagePrint
                objectName: "pagePrint"
                x: pageX(WindowCodes.WindowPrint)
                enabled: currentPage === WindowCodes.WindowPrint
                module: "pages/PrintPage.qml"
            }

            MouseArea {
                anchors.fill: parent
                onPressed: {
                    mouse.accepted = false
                    mainForm.pressedOnPages()
                }
            }
        }

        Item {
            id: bottomRow
            width: parent.width
            height: apWin.ppp * 100

            Row {
                anchors.left: parent.left
                anchors.leftMargin: apWin.ppp * 20
                spacing: apWin.ppp * 20

                ButtonRound {
                    objectName: "buttonWheel"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#0A9753"; text: qsTr("Wheel"); textImg: "\uf52b"
                    onClicked: mainForm.showPage(WindowCodes.WindowChart)
                }
                ButtonRound {
                    objectName: "buttonForecast"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#ff4e13"; text: qsTr("Forecast"); textImg: "\uf527"
                    onClicked: {
                        mainForm.showPage(WindowCodes.WindowInfoPlanet)
                        pageInfo.content.setReport(2)
                    }
                }
                ButtonRound {
                    objectName: "buttonAspects"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#D8920D"; text: qsTr("Aspects"); textImg: "\uf529"
                    onClicked: mainForm.showPage(WindowCodes.WindowAspect)
                }
                ButtonRound {
                    objectName: "buttonEphemerisTable"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#1775F5"; text: qsTr("Ephemeris\nTable"); textImg: "\uf52a"
                    onClicked: mainForm.showPage(WindowCodes.WindowEphemeris)
                }
                ButtonRound {
                    objectName: "buttonEphemerisGraph"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#BF3589"; text: qsTr("Ephemeris\nGraph"); textImg: "\uf528"
                    onClicked: mainForm.showPage(WindowCodes.WindowEphemerisChart)
                }
                ButtonRound {
                    objectName: "buttonMap"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#aaffff"; text: qsTr("Map"); textImg: "\uf279"
                    onClicked: mainForm.showPage(WindowCodes.WindowMap)
                }
                ButtonRound {
                    objectName: "buttonReport"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#DDFF18"; text: qsTr("Report"); textImg: "\uf52e"
                    onClicked: {
                        mainForm.showPage(WindowCodes.WindowInfoPlanet)
                        pageInfo.content.setReport(0)
                    }
                }
                ButtonRound {
                    objectName: "buttonChart"
                    width: apWin.ppp * 60; height: apWin.ppp * 100
                    color: "#C800FF"; text: qsTr("Chart"); textImg: "\uf52d"
                    onClicked: mainForm.showPage(WindowCodes.WindowPrint)
                }
            }

            PersonalPanel {
                objectName: "personalPanel"
                anchors.right: parent.right
                anchors.rightMargin: apWin.ppp * 5
                height: parent.height
                width: height * 2.3
                onOpenPersonal: mainForm.openPersonal()
                onOpenAstroSettings: mainForm.openAstroSettings()
                onOpenPartners: mainForm.openPartners()
            }
        }
    }

    // The window's edges stay in the window colour while the pages slide past.
    Rectangle {
        anchors.left: parent.left
        width: apWin.ppp * 11
        height: parent.height
        color: apWin.color
    }
    Rectangle {
        anchors.right: parent.right
        width: apWin.ppp * 11
        height: parent.height
        color: apWin.color
    }
}
