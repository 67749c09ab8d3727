/*
 * Runs the period search for a range of days and shows its result as bars over a day grid, on
 * screen or in a report. calculate() starts a worker, resultPeriod() takes the newest result, and
 * the next polish runs arrange(), which computes the layout first and then makes the bars that are
 * missing. A report instead computes its layout and draws its bars inside paint(). The lists of
 * periods and bars share their indexes, and the pressed and the key-chosen bar are kept as such
 * indexes, so clearItems() has to run whenever the periods or the column width change. Presses and
 * keys end in the same itemClicked(), which sends the reading to the page.
 */
#include "AspectPeriodTable.h"

#include "ArrowKeyStep.h"
#include "AspectDescriptionCommon.h"
#include "AspectPeriodGridView.h"
#include "AspectPeriodItem.h"
#include "AspectReadings.h"
#include "CalculateAspectPeriodTable.h"
#include "CivilTime.h"
#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "Mediator.h"
#include "Planets.h"
#include "ThreadCreate.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPen>
#include <QQmlEngine>

namespace {

const QColor gridColor("#7D7D7D");
const QColor subdivisionColor("#292929");

} // namespace

AspectPeriodTable::AspectPeriodTable(QQuickItem *parent)
    : AspectPeriodTable(false, parent)
{
}

AspectPeriodTable::AspectPeriodTable(bool print, QQuickItem *parent)
    : ShownPaintedItem(parent),
      minColumnWidth(GlobalOptions::pixelSize() * 3.5f),
      lineHeight(GlobalOptions::pixelSize() * 1.5f),
      isPrint(print),
      mediator(Mediator::instance())
{
    // An argument queued between threads has to be a registered metatype, and resultPeriod() takes
    // this map.
    qRegisterMetaType<QMap<int, int>>("QMap<int,int>");
    // A report table computes with the data its report hands it, whatever is broadcast meanwhile.
    if (!isPrint) {
        connect(mediator, &Mediator::dataUpdate, this, &AspectPeriodTable::updateData);
        // Without contents of its own the table gets no paint call from the scene graph; the grid
        // view calls drawGrid() instead.
        setFlag(ItemHasContents, false);
        setActiveFocusOnTab(true);
        gridView = new AspectPeriodGridView(this);
    }
    // Bars are placed by column width, so a new content width has to drop them and have them made
    // again.
    connect(this, &AspectPeriodTable::contentWidthChanged, this, &AspectPeriodTable::repaint);
    setAntialiasing(true);
}

AspectPeriodTable::~AspectPeriodTable()
{
    if (newestSearch)
        newestSearch->cancel();
    Mediator::release();
}

void AspectPeriodTable::registerQmlType()
{
    qmlRegisterType<AspectPeriodTable>("AspectPeriodTable", 1, 0, "AspectPeriodTable");
}

void AspectPeriodTable::setContentWidth(float value)
{
    // Without this check every layout would announce a change, and repaint() would answer by
    // dropping the bars and asking for yet another polish.
    if (qFuzzyCompare(value, m_contentWidth))
        return;
    m_contentWidth = value;
    emit contentWidthChanged();
}

void AspectPeriodTable::setContentHeight(float value)
{
    if (qFuzzyCompare(value, m_contentHeight))
        return;
    m_contentHeight = value;
    emit contentHeightChanged();
}

QString AspectPeriodTable::dateStartText() const
{
    return m_dateStart.toString(dateFormat());
}

void AspectPeriodTable::setDateStartText(const QString &text)
{
    const QDate date = QDate::fromString(text, dateFormat());
    if (date != m_dateStart)
        m_dateStart = date;
}

QString AspectPeriodTable::dateEndText() const
{
    return m_dateEnd.toString(dateFormat());
}

void AspectPeriodTable::setDateEndText(const QString &text)
{
    const QDate date = QDate::fromString(text, dateFormat());
    if (date != m_dateEnd)
        m_dateEnd = date;
}

QVariant AspectPeriodTable::astroSettingsMap() const
{
    return astroSettings.toVariantMap();
}

void AspectPeriodTable::setAstroSettingsMap(const QVariant &map)
{
    astroSettings = AstroSettings::fromVariantMap(map);
}

AstroSettings AspectPeriodTable::settingsInUse() const
{
    return m_isCustom ? astroSettings : mediator->astroSettings(QString());
}

int AspectPeriodTable::bandRows(int id) const
{
    // A point without an entry counts as 0 and still gets a band of one row; an entry of 2 gives
    // three rows.
    return m_maxLinePosition.value(id, 0) + 1;
}

bool AspectPeriodTable::calculate()
{
    const AstroSettings settings = settingsInUse();
    const QList<int> ids = settings.planetIds(false);
    if (!m_dateStart.isValid() || !m_dateEnd.isValid() || m_dateEnd < m_dateStart)
        return false;
    // A range whose edges the local record cannot read (an offset that is no offset) is refused
    // like any other wrong choice, never searched into an empty table.
    const QDateTime start = CivilTime::dayStart(local, m_dateStart);
    // The midnight after the last day, so that day is searched whole: 1 to 3 May runs from 1 May
    // 00:00 to 4 May 00:00.
    const QDateTime end = CivilTime::dayStart(local, m_dateEnd.addDays(1));
    if (!start.isValid() || !end.isValid())
        return false;
    if ((!settings.majorAspects && !settings.minorAspects) || ids.isEmpty())
        return false;

    // Nothing has been changed up to here, so a refused request leaves both the bars and a running
    // search alone.
    clearItems();
    if (newestSearch)
        newestSearch->cancel();
    auto *worker = new CalculateAspectPeriodTable;
    newestSearch = worker;
    auto *runner = new ThreadCreate(worker);
    // Both deliveries are connected before start(), so no progress or result can come before its
    // receiver is there.
    runner->deliver(&CalculateAspectPeriodTable::result, this, &AspectPeriodTable::resultPeriod);
    runner->deliver(&CalculateAspectPeriodTable::currentProcces, this, &AspectPeriodTable::currentProccesCalculate);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    worker->setAstroSettings(settings);
    emit startCalculate();
    worker->setParameters(start, end, m_step, m_typeTable, m_typeData);
    // Each moment as the local record's clock reads it then, whatever offset the steps went at.
    worker->setOwnOffsets(true);
    // resultPeriod() compares the request it is handed with this number and drops a result that an
    // older search still delivers.
    newestRequest = runner->start();

    m_planets = ids;
    numRows = ids.size();
    // Both end days count: 1 to 3 May is two days apart and gives three columns.
    m_numColumn = int(m_dateStart.daysTo(m_dateEnd)) + 1;
    updateLayout();
    return true;
}

void AspectPeriodTable::resultPeriod(QList<AspectPeriod> asp, QMap<int, int> maxLinePosition, quint64 request)
{
    // A search started later is still running: its result is the one to show.
    if (request != newestRequest)
        return;
    // A polish during the search can have made bars from the former list; they go before the list
    // they index is replaced.
    clearItems();
    periods = asp;
    m_maxLinePosition = maxLinePosition;
    emit stopCalculate();
    // The bars are not made here but in updatePolish(), once the layout has taken in the new band
    // depths. Painting follows polishing within a frame, so the grid is drawn with those depths
    // too.
    polish();
    redrawGrid();
}

void AspectPeriodTable::currentProccesCalculate(float percent)
{
    // One decimal below 100, such as 42.5, and a plain 100 from there on.
    emit currentProccesChanged(percent < 100.0f ? QString::number(percent, 'f', 1) : QStringLiteral("100"));
}

void AspectPeriodTable::updateLayout()
{
    m_heightItem = lineHeight;
    // Bands of one and three rows, 30 high each, under no top margin give 2 + 30 + 90 = 122.
    float height = topMargin + 2;
    for (int id : qAsConst(m_planets))
        height += bandRows(id) * m_heightItem;

    const float width = float(boundingRect().width());
    float contentW;
    // With no day to show (before the first calculation) there is no column to stretch.
    if (m_numColumn > 0 && width > (m_numColumn + 1) * minColumnWidth) {
        // The days fill the item only if it is wider than one column more than they need. At a
        // minimum of 70, seven days in a width of 1000 pass 560 and get about 143 each; twenty
        // days would need more than 1470, so they keep 70 and the content grows wider than the
        // item.
        m_widthItem = width / m_numColumn;
        contentW = width;
    } else {
        m_widthItem = minColumnWidth;
        contentW = m_numColumn * minColumnWidth + leftMargin + 2;
    }
    setContentWidth(contentW);
    setContentHeight(height);
    emit layoutChanged();
}

void AspectPeriodTable::arrange()
{
    // Comes before the check for missing bars: a changed content width runs repaint() at once,
    // which empties the list, and the bars are then made below at the new width. Bars already
    // there are not moved, so whatever shifts them has to clear them first.
    updateLayout();
    if (!isPrint && items.isEmpty())
        placeBars(nullptr);
}

void AspectPeriodTable::updatePolish()
{
    arrange();
}

void AspectPeriodTable::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    // A mere move changes neither column width nor the grid view's place within the table.
    if (newGeometry.size() != oldGeometry.size()) {
        placeGridView();
        polish();
    }
}

void AspectPeriodTable::setVisibleArea(float x, float y, float width, float height)
{
    visibleArea = QRectF(x, y, width, height);
    placeGridView();
}

void AspectPeriodTable::placeGridView()
{
    if (!gridView)
        return;
    // A rectangle without width or height is not valid and counts as none given, so the whole
    // table is covered. An area wholly beside the table intersects to nothing and leaves the view
    // without size.
    const QRectF shown = visibleArea.isValid() ? visibleArea.intersected(boundingRect()) : boundingRect();
    gridView->setPosition(shown.topLeft());
    gridView->setSize(shown.size());
    // A move alone changes which lines the view holds, so it is repainted even when its size stays
    // the same.
    gridView->update();
}

void AspectPeriodTable::redrawGrid()
{
    if (gridView)
        gridView->update();
    else
        update();
}

void AspectPeriodTable::paint(QPainter *painter)
{
    // On screen the layout was made when the item was polished; a report paints on the GUI thread.
    if (isPrint)
        updateLayout();
    painter->setRenderHint(QPainter::Antialiasing);
    drawGrid(painter, boundingRect());
    if (isPrint)
        placeBars(painter);
}

void AspectPeriodTable::drawGrid(QPainter *painter, const QRectF &area) const
{
    int subdivisions = 0;
    if (minColumnWidth > 0) {
        // Wide days are split: from four minimum widths into quarters, from three into thirds,
        // below that not at all. With a minimum of 70, a day 300 wide has k of about 4.3 and gets
        // inner lines at 75, 150 and 225.
        const float k = m_widthItem / minColumnWidth;
        subdivisions = k >= 4 ? 4 : k >= 3 ? 3 : 0;
    }
    const QPen boundary(gridColor, 1, Qt::SolidLine);
    const QPen subdivision(subdivisionColor, 1, Qt::SolidLine);
    // Only the days whose lines cross the area.
    const int firstColumn = m_widthItem > 0 ? qBound(0, int((area.left() - leftMargin) / m_widthItem), m_numColumn) : 0;
    // With days 70 wide, no left margin and an area from 100 to 300, columns 1 to 5 are drawn, at
    // 70 to 350. The column left of the area is included because its inner lines can reach into
    // it.
    const int lastColumn = m_widthItem > 0 ? qBound(0, int((area.right() - leftMargin) / m_widthItem) + 1, m_numColumn)
                                           : m_numColumn;
    // Runs up to and including m_numColumn when the area reaches that far, which draws the line
    // closing the last day.
    for (int c = firstColumn; c <= lastColumn; ++c) {
        const double x = c * m_widthItem + leftMargin;
        painter->setPen(boundary);
        painter->drawLine(QPointF(x, topMargin), QPointF(x, m_contentHeight));
        painter->setPen(subdivision);
        for (int i = 1; i < subdivisions; ++i) {
            const double xi = x + m_widthItem / subdivisions * i;
            painter->drawLine(QPointF(xi, topMargin), QPointF(xi, m_contentHeight));
        }
    }
    painter->setPen(boundary);
    // The row lines stand at the running sum of the band heights: first the top edge, then the
    // lower edge of each band.
    double y = topMargin;
    for (int r = 0; r <= numRows && r <= m_planets.size(); ++r) {
        if (r > 0)
            y += bandRows(m_planets.at(r - 1)) * m_heightItem;
        painter->drawLine(QPointF(leftMargin, y), QPointF(m_contentWidth, y));
    }
}

QRectF AspectPeriodTable::barRectangle(int k) const
{
    const AspectPeriod &period = periods.at(k);
    // A period of a point that has no band is placed in the first band.
    const int band = qMax(0, m_planets.indexOf(period.id1));
    double top = 0.5;
    for (int b = 0; b < band && b < m_planets.size(); ++b)
        top += bandRows(m_planets.at(b));

    // A period that reaches beyond the range is cut at its edge: one begun earlier starts at 0,
    // and in a table of ten days one that ends later stops at 10.
    const double start = period.begin.date() < m_dateStart ? 0.0 : CivilTime::wallClockDays(m_dateStart, period.begin);
    const double end = period.end.date() > m_dateEnd ? double(m_numColumn) : CivilTime::wallClockDays(m_dateStart, period.end);
    return QRectF(leftMargin + m_widthItem * start, topMargin + m_heightItem * (period.linePosition + top),
                  m_widthItem * (end - start), m_heightItem);
}

void AspectPeriodTable::placeBars(QPainter *painter)
{
    // Bars are appended in the order of the periods, so bar k shows period k; itemClicked() and
    // the key handling rely on it.
    for (int k = 0; k < periods.size(); ++k) {
        const QRectF rect = barRectangle(k);
        if (isPrint) {
            // A report's bar lives only for this one paint call and needs the painter, which
            // arrange() passes as null for screen bars.
            AspectPeriodItem bar(rect, periods.at(k));
            bar.paint(painter);
            continue;
        }
        auto *item = new AspectPeriodItem(k, periods.at(k), this);
        item->setBarGeometry(rect.x(), rect.y(), rect.width(), rect.height());
        connect(item, &AspectPeriodItem::itemClicked, this, &AspectPeriodTable::itemClicked);
        connect(item, &AspectPeriodItem::itemEnter, this, &AspectPeriodTable::itemEnter);
        connect(item, &AspectPeriodItem::itemLeave, this, &AspectPeriodTable::itemLeave);
        items.append(item);
    }
}

void AspectPeriodTable::clearItems()
{
    qDeleteAll(items);
    items.clear();
    // Both indexes would point at deleted bars, so they go back to none; the page is told only if
    // a key-chosen bar was there.
    selectedIndex = -1;
    if (keyIndex >= 0) {
        keyIndex = -1;
        emit keyRectChanged();
    }
}

QRectF AspectPeriodTable::keyRect() const
{
    if (keyIndex < 0 || keyIndex >= items.size())
        return QRectF();
    const AspectPeriodItem *item = items.at(keyIndex);
    // The bar's box is relative to its item, so it is shifted by the item's position; the margin
    // around it is left out.
    return item->barRect().translated(item->position());
}

void AspectPeriodTable::chooseBar(int index)
{
    // An index outside the list leaves the present choice and its tooltip as they are.
    if (index < 0 || index >= items.size())
        return;
    keyIndex = index;
    emit keyRectChanged();
    const AspectPeriodItem *item = items.at(index);
    emit openToolTip(QPoint(int(item->x()), int(item->y() + item->barRect().height())),
                     toolTipText(item->period(), m_typeTable));
}

void AspectPeriodTable::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keys of the numeric pad carry the keypad modifier, so it is let through; with any other
    // modifier the key goes to the base class.
    if (event->modifiers() & ~Qt::KeypadModifier || items.isEmpty()
        || (!ArrowKeyStep::isArrow(key) && !ArrowKeyStep::isEnter(key))) {
        ShownPaintedItem::keyPressEvent(event);
        return;
    }
    if (ArrowKeyStep::isEnter(key) && keyIndex >= 0 && keyIndex < items.size()) {
        // The same two steps as a mouse press: the bar takes its pressed look, then itemClicked()
        // releases the bar pressed before and sends the reading.
        items.at(keyIndex)->select();
        itemClicked(keyIndex, items.at(keyIndex)->period());
    } else {
        QList<QRectF> bars;
        for (const AspectPeriodItem *item : qAsConst(items))
            bars << QRectF(item->position(), item->size());
        // The rectangles are in the order of the bars, so the index returned is a bar's own. Enter
        // comes here too while no bar is chosen.
        chooseBar(ArrowKeyStep::step(bars, keyIndex, key));
    }
    event->accept();
}

void AspectPeriodTable::focusInEvent(QFocusEvent *event)
{
    ShownPaintedItem::focusInEvent(event);
    // The choice outlives a loss of focus, which only closes the tooltip, so coming back opens it
    // again for the same bar.
    if (keyIndex >= 0)
        chooseBar(keyIndex);
}

void AspectPeriodTable::focusOutEvent(QFocusEvent *event)
{
    ShownPaintedItem::focusOutEvent(event);
    if (keyIndex >= 0)
        emit closeToolTip();
}

void AspectPeriodTable::repaint()
{
    clearItems();
    polish();
    redrawGrid();
}

QString AspectPeriodTable::toolTipText(const AspectPeriod &period, int typeTable)
{
    // Table type 0 names the period's first point first; any other type swaps the two.
    const int first = typeTable == 0 ? period.id1 : period.id2;
    const int second = typeTable == 0 ? period.id2 : period.id1;
    const QString key = AspectDescriptionCommon().aspect(period.id).key;
    return QStringLiteral("%1 %2 %3\n%4 - %5")
        .arg(capitalize(Planets::keyName(first)), key, capitalize(Planets::keyName(second)),
             formatDateTime(period.begin, DateTimeMin), formatDateTime(period.end, DateTimeMin));
}

void AspectPeriodTable::itemEnter(AspectPeriod asp, QPoint pos)
{
    emit openToolTip(pos, toolTipText(asp, m_typeTable));
}

void AspectPeriodTable::itemLeave()
{
    emit closeToolTip();
}

QString AspectPeriodTable::readingWithDates(const QString &reading, const AspectPeriod &period)
{
    static const QString titleOpen = QStringLiteral("<b><i>");
    static const QString titleClose = QStringLiteral("</i></b>");
    const int open = reading.indexOf(titleOpen);
    // The closing marks are looked for only after the opening ones; if either is missing, close is
    // -1 and the reading goes back unchanged.
    const int close = open < 0 ? -1 : reading.indexOf(titleClose, open + titleOpen.size());
    if (close < 0)
        return reading;
    const int titleStart = open + titleOpen.size();
    const QString dates = QStringLiteral("%1 - %2").arg(formatDateTime(period.begin, DateTimeMin),
                                                        formatDateTime(period.end, DateTimeMin));
    return reading.left(titleStart) + QStringLiteral("<font size=\"5\" color=\"#fff\">")
        + reading.mid(titleStart, close - titleStart) + QStringLiteral("</font>") + titleClose
        + QStringLiteral("<br>") + dates + reading.mid(close + titleClose.size());
}

void AspectPeriodTable::itemClicked(int id, AspectPeriod asp)
{
    // Pressing the same bar again skips this, so it keeps its pressed look.
    if (selectedIndex >= 0 && selectedIndex < items.size() && selectedIndex != id)
        items.at(selectedIndex)->deselect();
    selectedIndex = id;

    // The reading is asked for with a copy whose moments are emptied; asp keeps them for the date
    // line that readingWithDates() adds.
    Aspect aspect = asp;
    aspect.begin = QDateTime();
    aspect.end = QDateTime();
    if (!readings)
        readings = AspectReadings::make();
    // If no readings could be made the text is empty and is still sent to the page; the next press
    // tries to make them again.
    const QString reading = readings ? readings->transitAspectText(aspect, m_typeTable != 0) : QString();
    emit infoAspect(readingWithDates(reading, asp));
}

void AspectPeriodTable::updateData(PersonalData pers, PersonalData localData, PersonalData partnerData, TypeUpdate type)
{
    if (type != UpdateAll && type != UpdateAspect)
        return;
    // The new data is used at the next calculate(); the bars shown and a running search stay as
    // they are, and updateScene() tells the page.
    personal = pers;
    local = localData;
    partner = partnerData;
    emit updateScene();
}
