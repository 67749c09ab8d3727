import QtQuick 2.5
import QtQuick.Controls 1.4
import EphemerisChart 1.0
import "../controls"

// The graphic ephemeris page: dates, step and UTC offset above the graph. The graph item paints
// grid, axes and glyphs; the Canvas under it draws the curves from the points the item hands out,
// adding only the new segments while a fill runs.
Item {
    id: root

    // The page is the one shown; a fill waits while it is not.
    property bool active: true

    function repaint() {
        chart.repaint()
    }

    Row {
        id: navigation
        spacing: apWin.ppp * 3
        anchors.horizontalCenter: parent.horizontalCenter
        height: apWin.p * 2

        Text {
            visible: false
            text: qsTr("Angles:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        SpinBox {
            visible: false
            maximumValue: 360
            style: spinBoxStl
            value: chart.angleStart
            onValueChanged: chart.angleStart = value
        }
        Text {
            visible: false
            text: "-"
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        SpinBox {
            visible: false
            maximumValue: 360
            style: spinBoxStl
            value: chart.angleEnd
            onValueChanged: chart.angleEnd = value
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Dates:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        DateTimeEdit {
            id: editStart
            objectName: "editDateStart"
            width: apWin.ppp * 85
            height: parent.height
            type: typeDate.date
            readOnly: true
            value: chart.dateTimeStart
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: "-"
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        DateTimeEdit {
            id: editEnd
            objectName: "editDateEnd"
            width: apWin.ppp * 85
            height: parent.height
            type: typeDate.date
            readOnly: true
            value: chart.dateTimeEnd
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Step:")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        ComboBox {
            id: comboStep
            objectName: "comboStep"
            width: apWin.p * 5
            height: apWin.p * 2
            style: comboStl
            model: [qsTr("1 hour"), qsTr("1 day"), qsTr("1 week"), qsTr("1 month"), qsTr("6 month"), qsTr("1 year")]
            currentIndex: chart.typeStep
            onActivated: chart.typeStep = index
        }
        Text {
            height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: qsTr("Timezone")
            color: apWin.colorText1
            font.pixelSize: apWin.p
        }
        ComboBoxTimeZone {
            objectName: "graphTimeZone"
            height: apWin.p * 2
            width: height * 8
            currentUtc: chart.utc
            onValueChanged: chart.utc = currentUtc
        }
        Button {
            objectName: "buttonPrecise"
            height: apWin.p * 2
            style: btnStl
            text: qsTr("Precise")
            enabled: !chart.isPrecise
            onClicked: chart.precise()
        }
    }

    EphemerisChart {
        id: chart
        objectName: "ephemerisChart"
        anchors.top: navigation.bottom
        anchors.topMargin: apWin.ppp * 5
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        antialiasing: true
        active: root.active
        z: 0
        fontColor: apWin.colorText1
        backgroundColor: apWin.color

        property var points: []
        property rect graphRect: rectGraph
        property int lastIndex: 0
        property int lastLength: 0

        onUpdateScene: {
            lastIndex = 0
            lastLength = 0
            canvas.requestPaint()
        }
        onPointLinesChanged: {
            if (isClear) {
                lastIndex = 0
                lastLength = 0
                isClear = false
            }
            canvas.x = lastIndex !== 0 ? graphRect.x + deltaX : graphRect.x
            canvas.width = widthGraph1 > 0 ? widthGraph1 : graphRect.width
            canvas.requestPaint()
        }

        Canvas {
            id: canvas
            objectName: "ephemerisCurves"
            z: -1
            x: chart.graphRect.x
            y: chart.graphRect.y
            width: chart.graphRect.width
            height: chart.graphRect.height

            // A jump of more than a third of the height between two samples is a crossing of
            // 0 degrees, in either direction (retrograde points and the nodes cross backwards).
            function strokeCrossing(ctx, colour, from, to, shift) {
                ctx.lineTo(to.x, to.y + shift)
                ctx.stroke()
                if (chart.angleStart === 0 && chart.angleEnd === 360) {
                    var edge = shift < 0 ? y : y + height
                    var t = (edge - from.y) / (to.y + shift - from.y)
                    var cx = from.x + (to.x - from.x) * t
                    ctx.strokeStyle = Qt.darker(colour, 2)
                    ctx.lineWidth = 1
                    ctx.beginPath()
                    ctx.moveTo(cx, y)
                    ctx.lineTo(cx, y + height)
                    ctx.stroke()
                    ctx.strokeStyle = Qt.darker(colour, 1)
                    ctx.lineWidth = 2
                }
                ctx.beginPath()
                ctx.moveTo(from.x, from.y - shift)
                ctx.lineTo(to.x, to.y)
            }

            onPaint: {
                var ctx = getContext("2d")
                ctx.save()
                if (chart.lastIndex === 0)
                    ctx.clearRect(0, 0, width, height)
                ctx.translate(-x, -y)
                if (chart.lineCount > 0) {
                    var count = chart.sampleTotal()
                    if (count === chart.lastLength) {
                        ctx.restore()
                        return
                    }
                    chart.lastLength = count
                }
                var jump = height / 3
                // Only the samples from the last painted segment on are fetched and drawn.
                var from = chart.lastIndex
                var last = []
                for (var k = 0; k < chart.lineCount; ++k) {
                    var pts = chart.linePointsFrom(k, from)
                    last = pts
                    var colour = chart.lineColor(k)
                    ctx.strokeStyle = Qt.darker(colour, 1)
                    ctx.fillStyle = colour
                    ctx.lineWidth = 2
                    ctx.globalAlpha = 1
                    ctx.beginPath()
                    for (var i = 0; i < pts.length; ++i) {
                        var p = pts[i]
                        if (i === 0) {
                            ctx.moveTo(p.x, p.y)
                            continue
                        }
                        var rise = p.y - pts[i - 1].y
                        if (rise > jump)
                            strokeCrossing(ctx, colour, pts[i - 1], p, -height)
                        else if (rise < -jump)
                            strokeCrossing(ctx, colour, pts[i - 1], p, height)
                        else
                            ctx.lineTo(p.x, p.y)
                    }
                    ctx.stroke()
                }
                if (last.length > 1)
                    chart.lastIndex = from + last.length - 2
                ctx.restore()
            }
        }
    }
}
