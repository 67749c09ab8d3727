import QtQuick 2.5
import ReturnDatePlanets 1.0
import "../modules"

// The planetary returns of the wheel page: a row of planet glyphs, and under it the previous,
// current and next return of the chosen planet with arrows to step through them. Every new
// current return is announced by returnCalculated; the moment itself is read from `returns`.
// Hidden until the returns are switched on (most starts never show it): its rows of dates are
// made the first time it is shown.
Item {
    id: root

    // Index into the planet row; the page binds it to its stored choice.
    property int currentIndex: 1
    property bool busy: false
    // The previous, current and next return as the rows show them.
    property string prevReturn
    property string currentReturn
    property string nextReturn

    visible: false
    implicitHeight: planetRow.height + apWin.ppp * 4 + dates.height
    readonly property real datesRowHeight: apWin.p * 2
    readonly property real neighboursRowHeight: apWin.h6 * 1.6
    // The navigator whose current return the page shows.
    readonly property alias returns: returns

    signal returnCalculated()
    // A planet was clicked; the page may aim the search before it starts.
    signal planetChosen()

    function show() {
        dates.active = true
        visible = true
        updateScene()
        returns.calculate()
    }

    function hide() {
        visible = false
    }

    // Rebuilds the planet row when its glyphs or colours changed and hands the chosen planet on.
    // Every broadcast but the live clock's calls it: an unchanged row is left as it is. Hidden,
    // the navigator builds no row (most starts never show it): it is built when shown.
    function updateScene() {
        returns.indexReturnPlanet = currentIndex
        if (!visible)
            return
        var planets = returns.modelReturnPlanets
        var same = planets.length === planetModel.count
        for (var j = 0; same && j < planets.length; ++j) {
            var shown = planetModel.get(j)
            same = shown.letter === planets[j].letter && shown.colorPlanet === planets[j].color
        }
        if (!same) {
            planetModel.clear()
            for (var i = 0; i < planets.length; ++i)
                planetModel.append({ "indexPlanet": i, "letter": planets[i].letter, "colorPlanet": planets[i].color })
        }
    }

    function choosePlanet(index) {
        currentIndex = index
        returns.indexReturnPlanet = index
        planetChosen()
        returns.calculate()
    }

    Component.onCompleted: updateScene()

    ReturnDatePlanets {
        id: returns
        onStartCalculate: root.busy = true
        onStopCalculate: root.busy = false
        onReturnDatesChanged: {
            root.prevReturn = returns.prevReturnDate
            root.currentReturn = returns.currentReturnDate
            root.nextReturn = returns.nextReturnDate
            root.returnCalculated()
        }
    }

    ListModel { id: planetModel }

    Row {
        id: planetRow
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        height: apWin.p * 2.4
        enabled: !root.busy

        Repeater {
            model: planetModel
            delegate: Rectangle {
                readonly property bool isCurrent: model.indexPlanet === root.currentIndex
                objectName: "planet" + model.indexPlanet
                width: planetRow.width / Math.max(1, planetModel.count)
                height: planetRow.height
                color: "transparent"
                border.color: apWin.colorBorder
                border.width: isCurrent ? apWin.ppp : 0

                Text {
                    anchors.centerIn: parent
                    text: model.letter
                    color: model.colorPlanet
                    opacity: parent.isCurrent ? 1.0 : 0.5
                    font.family: fontKelmarith.name
                    font.pixelSize: parent.isCurrent ? apWin.p * 1.6 : apWin.p * 1.2
                }

                MouseArea {
                    anchors.fill: parent
                    onClicked: root.choosePlanet(model.indexPlanet)
                }
            }
        }
    }

    Loader {
        id: dates
        anchors.top: planetRow.bottom
        anchors.topMargin: apWin.ppp * 4
        anchors.left: parent.left
        anchors.right: parent.right
        height: root.datesRowHeight + root.neighboursRowHeight
        active: false
        sourceComponent: Item {
            // The current return is the date the user steps by: it has a line of its own between
            // the arrows, as wide as the column, and the previous and next returns share the line
            // below.
            Item {
                id: datesRow
                anchors.top: parent.top
                anchors.left: parent.left
                anchors.right: parent.right
                height: root.datesRowHeight

                readonly property real arrowWidth: apWin.p * 2

                Text {
                    id: backArrow
                    objectName: "backArrow"
                    anchors.left: parent.left
                    width: datesRow.arrowWidth
                    height: parent.height
                    text: "\uf053"
                    enabled: !root.busy && root.prevReturn !== ""
                    color: enabled ? (backMouse.containsMouse ? apWin.color1 : apWin.colorText) : apWin.colorTextDisable
                    font.family: fontKelmarith.name
                    font.pixelSize: apWin.p
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter

                    MouseArea {
                        id: backMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            returns.moveToPrevDate()
                            returns.calculate()
                        }
                    }
                }

                Text {
                    id: currentText
                    objectName: "currentText"
                    text: root.currentReturn
                    anchors.left: backArrow.right
                    anchors.right: forwardArrow.left
                    height: parent.height
                    color: apWin.colorText
                    font.pixelSize: apWin.p
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    // Only where the column is narrower than any window allows does the text shrink.
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: apWin.h6
                }

                Text {
                    id: forwardArrow
                    objectName: "forwardArrow"
                    anchors.right: parent.right
                    width: datesRow.arrowWidth
                    height: parent.height
                    text: "\uf054"
                    enabled: !root.busy && root.nextReturn !== ""
                    color: enabled ? (forwardMouse.containsMouse ? apWin.color1 : apWin.colorText) : apWin.colorTextDisable
                    font.family: fontKelmarith.name
                    font.pixelSize: apWin.p
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter

                    MouseArea {
                        id: forwardMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: {
                            returns.moveToNextDate()
                            returns.calculate()
                        }
                    }
                }
            }

            Item {
                id: neighboursRow
                anchors.top: datesRow.bottom
                anchors.left: parent.left
                anchors.right: parent.right
                height: root.neighboursRowHeight

                Text {
                    id: prevText
                    objectName: "prevText"
                    text: root.prevReturn
                    anchors.left: parent.left
                    width: parent.width / 2
                    height: parent.height
                    color: apWin.colorText1
                    font.pixelSize: apWin.h6
                    horizontalAlignment: Text.AlignLeft
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideRight
                }

                Text {
                    id: nextText
                    objectName: "nextText"
                    text: root.nextReturn
                    anchors.right: parent.right
                    width: parent.width / 2
                    height: parent.height
                    color: apWin.colorText1
                    font.pixelSize: apWin.h6
                    horizontalAlignment: Text.AlignRight
                    verticalAlignment: Text.AlignVCenter
                    elide: Text.ElideLeft
                }
            }

            PopupWait {
                id: wait
                anchors.centerIn: datesRow
                width: apWin.p * 2
                height: width
                Component.onCompleted: {
                    if (root.busy)
                        start()
                }
                Connections {
                    target: root
                    function onBusyChanged() {
                        if (root.busy)
                            wait.start()
                        else
                            wait.stop()
                    }
                }
            }
        }
    }
}
