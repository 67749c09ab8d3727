import QtQuick 2.5
import ReturnDatePlanets 1.0
import "../modules"

// The planetary returns of the wheel page: a row of planet glyphs, and under it the previous,
// current and next return of the chosen planet with arrows to step through them. Every new
// current return is announced by returnCalculated; the moment itself is read from `returns`.
Item {
    id: root

    // Index into the planet row; the page binds it to its stored choice.
    property int currentIndex: 1
    property bool busy: false

    visible: false
    // The navigator whose current return the page shows.
    readonly property alias returns: returns

    signal returnCalculated()

    function show() {
        visible = true
        returns.calculate()
    }

    function hide() {
        visible = false
    }

    // Rebuilds the planet row (the colours may have changed) and hands the chosen planet on.
    function updateScene() {
        planetModel.clear()
        var planets = returns.modelReturnPlanets
        for (var i = 0; i < planets.length; ++i)
            planetModel.append({ "indexPlanet": i, "letter": planets[i].letter, "colorPlanet": planets[i].color })
        returns.indexReturnPlanet = currentIndex
    }

    function choosePlanet(index) {
        currentIndex = index
        returns.indexReturnPlanet = index
        returns.calculate()
    }

    Component.onCompleted: updateScene()

    ReturnDatePlanets {
        id: returns
        onStartCalculate: {
            root.busy = true
            wait.start()
        }
        onStopCalculate: {
            wait.stop()
            root.busy = false
        }
        onReturnDatesChanged: {
            prevText.text = returns.prevReturnDate
            currentText.text = returns.currentReturnDate
            nextText.text = returns.nextReturnDate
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

    Item {
        id: datesRow
        anchors.top: planetRow.bottom
        anchors.topMargin: apWin.ppp * 4
        anchors.left: parent.left
        anchors.right: parent.right
        height: apWin.p * 2

        readonly property real arrowWidth: apWin.p * 2
        readonly property real textWidth: (width - 2 * arrowWidth) / 3

        Text {
            id: prevText
            objectName: "prevText"
            anchors.left: parent.left
            width: datesRow.textWidth
            height: parent.height
            color: apWin.colorText1
            font.pixelSize: apWin.h6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        Text {
            id: backArrow
            objectName: "backArrow"
            anchors.left: prevText.right
            width: datesRow.arrowWidth
            height: parent.height
            text: "\uf053"
            enabled: !root.busy && prevText.text !== ""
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
            anchors.left: backArrow.right
            width: datesRow.textWidth
            height: parent.height
            color: apWin.colorText
            font.pixelSize: apWin.p
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }

        Text {
            id: forwardArrow
            objectName: "forwardArrow"
            anchors.left: currentText.right
            width: datesRow.arrowWidth
            height: parent.height
            text: "\uf054"
            enabled: !root.busy && nextText.text !== ""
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

        Text {
            id: nextText
            objectName: "nextText"
            anchors.left: forwardArrow.right
            width: datesRow.textWidth
            height: parent.height
            color: apWin.colorText1
            font.pixelSize: apWin.h6
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    PopupWait {
        id: wait
        anchors.centerIn: datesRow
        width: apWin.p * 2
        height: width
    }
}
