import QtQuick 2.5
import QtQuick.Controls 1.4
import AspectPeriodTable 1.0
import HorisontalTitleInTablePeriod 1.0
import VerticalTitleInTablePeriod 1.0
import "../controls"

// The aspect period table of the aspects page: the day captions above it and the point glyphs
// left of it follow its scrolling; an orange line over captions and table marks the aspect
// grid's moment and is dragged to choose another. While a search runs a busy box shows its
// progress; a hovered bar names its aspect and period in a box below it. A bar chosen with the
// arrow keys names them the same way and is scrolled into view.
Item {
    id: root

    readonly property real captionHeight: apWin.ppp * 25
    readonly property real glyphWidth: apWin.ppp * 50
    // Days from the first day's midnight to the grid's moment (the controller's value).
    property real positionIndicatorDate: 0
    readonly property bool calculating: busy.visible
    property alias table: table

    // The indicator was dragged to a new day position.
    signal indicatorMoved(real position)
    // The reading of a pressed bar.
    signal infoAspect(string info)

    // Hands the range and choices to the table and starts its search; false when it refused.
    function calculate(dateStart, dateEnd, typeTable, step, typeData) {
        toolTipBox.visible = false
        table.dateStart = dateStart
        table.dateEnd = dateEnd
        table.typeTable = typeTable
        table.step = step
        table.typeData = typeData
        table.contentWidth = area.width
        return table.calculate()
    }

    // The table fills the view at least; wider or higher content scrolls. Set, not bound: the
    // table's layout follows its width and tells its content size back.
    function fitTable() {
        table.width = Math.max(table.contentWidth, area.width)
        table.height = Math.max(table.contentHeight, area.height)
    }

    // The caption strip and the glyph column take the table's layout.
    function copyLayoutToTitles() {
        captions.dateStart = table.dateStart
        captions.numColumn = table.numColumn
        captions.widthItem = table.widthItem
        captions.repaint(table.contentWidth <= area.width)
        glyphs.planets = table.planets
        glyphs.maxLinePosition = table.maxLinePosition
        glyphs.heightItem = table.heightItem
        glyphs.repaint()
    }

    Item {
        id: captionStrip
        x: root.glyphWidth
        width: root.width - root.glyphWidth
        height: root.captionHeight
        clip: true

        HorisontalTitle {
            id: captions
            objectName: "periodCaptions"
            x: -area.contentX
            width: table.width
            height: parent.height
        }
    }

    Item {
        id: glyphColumn
        y: root.captionHeight
        width: root.glyphWidth
        height: root.height - root.captionHeight
        clip: true

        VerticalTitle {
            id: glyphs
            objectName: "periodGlyphs"
            y: -area.contentY
            width: parent.width
            height: Math.max(contentHeight, parent.height)
        }
    }

    Flickable {
        id: area
        objectName: "periodArea"
        x: root.glyphWidth
        y: root.captionHeight
        width: root.width - root.glyphWidth
        height: root.height - root.captionHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        contentWidth: table.width
        contentHeight: table.height

        function showArea() {
            table.setVisibleArea(contentX, contentY, width, height)
        }

        // Scrolls the least that shows the rectangle (table coordinates) whole, mark included.
        function bringIntoView(r) {
            var room = apWin.ppp * 6
            if (r.x - room < contentX)
                contentX = Math.max(0, r.x - room)
            else if (r.x + r.width + room > contentX + width)
                contentX = Math.max(0, Math.min(r.x - room, r.x + r.width + room - width, contentWidth - width))
            if (r.y - room < contentY)
                contentY = Math.max(0, r.y - room)
            else if (r.y + r.height + room > contentY + height)
                contentY = Math.max(0, Math.min(r.y - room, r.y + r.height + room - height, contentHeight - height))
        }

        onContentXChanged: showArea()
        onContentYChanged: showArea()
        onWidthChanged: {
            table.contentWidth = width
            root.fitTable()
            showArea()
        }
        onHeightChanged: {
            root.fitTable()
            showArea()
        }

        AspectPeriodTable {
            id: table
            objectName: "periodTable"

            onStartCalculate: {
                progressText.text = ""
                busy.visible = true
            }
            onStopCalculate: {
                busy.visible = false
                root.copyLayoutToTitles()
            }
            onContentHeightChanged: root.fitTable()
            onContentWidthChanged: {
                root.fitTable()
                captions.widthItem = table.widthItem
                captions.repaint(table.contentWidth <= area.width)
            }
            onCurrentProccesChanged: progressText.text = percent
            onOpenToolTip: {
                toolTipText.text = info
                var x = root.glyphWidth + pos.x - area.contentX + apWin.ppp * 10
                toolTipBox.x = Math.max(0, Math.min(x, root.width - toolTipBox.width - apWin.ppp * 30))
                toolTipBox.y = root.captionHeight + pos.y - area.contentY + apWin.ppp * 15
                toolTipBox.visible = true
            }
            onCloseToolTip: toolTipBox.visible = false
            onInfoAspect: root.infoAspect(info)
            onKeyRectChanged: {
                if (keyRect.width > 0)
                    area.bringIntoView(keyRect)
            }

            KeyFocusMark {
                whole: Qt.rect(area.contentX, area.contentY, area.width, area.height)
            }
        }
    }

    // The moment of the aspect grid.
    Rectangle {
        id: indicator
        objectName: "periodIndicator"

        readonly property bool wide: indicatorMouse.containsMouse || indicatorMouse.pressed

        x: root.glyphWidth + table.widthItem * root.positionIndicatorDate - area.contentX - width / 2
        width: wide ? apWin.ppp * 5 : apWin.ppp
        height: root.captionHeight + Math.min(area.height, table.contentHeight)
        color: "#ff5500"
        visible: table.numColumn > 0 && x + width / 2 >= root.glyphWidth && x <= root.width

        MouseArea {
            id: indicatorMouse
            anchors.fill: parent
            anchors.leftMargin: -apWin.ppp * 3
            anchors.rightMargin: -apWin.ppp * 3
            hoverEnabled: true
            cursorShape: Qt.SizeHorCursor
            preventStealing: true
            onPositionChanged: {
                if (!pressed || table.widthItem <= 0)
                    return
                var inTable = indicatorMouse.mapToItem(table, mouse.x, mouse.y).x
                inTable = Math.max(0, Math.min(inTable, table.width - apWin.ppp * 2))
                root.indicatorMoved(inTable / table.widthItem)
            }
        }
    }

    Rectangle {
        id: busy
        objectName: "periodBusy"
        anchors.centerIn: area
        width: apWin.ppp * 75
        height: width
        radius: apWin.ppp * 5
        color: apWin.colorDialog
        visible: false

        BusyIndicator {
            anchors.fill: parent
            anchors.margins: apWin.ppp * 5
            running: busy.visible
        }
        Text {
            id: progressText
            anchors.centerIn: parent
            color: apWin.colorText
            font.pixelSize: apWin.p
        }
    }

    Rectangle {
        id: toolTipBox
        objectName: "periodToolTip"
        width: apWin.ppp * 285
        height: apWin.ppp * 50
        color: apWin.colorDialog
        z: 10
        visible: false

        Text {
            id: toolTipText
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: apWin.colorText
            font.pixelSize: apWin.p
        }
    }
}
