/*
 * Draws the aspects between points as a stepped triangle for one chart or a square for two, and
 * answers clicks and keys on its cells. Data come from a broadcast, a followed wheel or a report;
 * a worker calculates unless a wheel is followed, and show() takes the outcome. On screen paint()
 * draws lines and markers and lists where the glyphs go, and applyPlacements() turns that list
 * into child items on the item's own thread. The generation counter ties these together: it rises
 * when the shown points are replaced, and a list painted under an older number is dropped. In
 * print the glyphs are painted directly.
 */
#include "AspectGrid.h"

#include "ArrowKeyStep.h"
#include "AspectGridItem.h"
#include "AspectReadings.h"
#include "Calculation.h"
#include "CalculateAspectGrid.h"
#include "CivilTime.h"
#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "GlyphFont.h"
#include "Mediator.h"
#include "PainterLetter.h"
#include "Planets.h"
#include "StaleItems.h"
#include "ThreadCreate.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <QtMath>

#include <algorithm>

namespace {

const QColor lineColour(QStringLiteral("#7D7D7D"));
const QColor headColour(QStringLiteral("#6DECFF"));
// How long a press must last to count as a hold, which opens the tooltip instead of the reading.
const int holdMs = 500;

QPen solidPen(const QColor &colour)
{
    return QPen(QBrush(colour, Qt::SolidPattern), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
}

// The ink of the heads and captions on a printed page: dark on the white paper, where the
// screen's light cyan would be too pale to read.
const QColor paperHeadColour(25, 25, 60);

// Glyphs in a cell of c: on paper, where a report's cells are small, they fill more of it.
QFont cellGlyphFont(float c, bool print)
{
    // A cell of 42 gives 20 pixels on screen and 32 on paper. The lower bound of 1 is there
    // because a font's pixel size must be above zero, even when the item is tiny.
    QFont font = GlyphFont::atPixelSize(qMax(1, static_cast<int>(c / (print ? 1.3f : 2.1f))));
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

void drawLine(QPainter *painter, double x1, double y1, double x2, double y2)
{
    painter->drawLine(static_cast<int>(x1), static_cast<int>(y1), static_cast<int>(x2), static_cast<int>(y2));
}

// The one-chart kinds lie side by side in the enum from Current to Partner; a value outside that
// range counts as two charts. It decides between square and triangle both in paint() and in the
// hit test of mousePressEvent().
bool twoCharts(int type)
{
    return type < GlobalEnums::Current || type > GlobalEnums::Partner;
}

} // namespace

AspectGrid::AspectGrid(QQuickItem *parent)
    : ShownPaintedItem(parent)
    , isPrint(false)
{
    setAcceptedMouseButtons(Qt::AllButtons);
    setActiveFocusOnTab(true);
    setUp();
}

// The report's grid. isPrint is set in the initialiser list because setUp() already reads it.
// Without data the grid gets placeholder points, so that it can still be drawn with its heads.
AspectGrid::AspectGrid(bool hasData, QQuickItem *parent)
    : ShownPaintedItem(parent)
    , isPrint(true)
{
    setUp();
    placeholders = !hasData;
    fillPlaceholders();
}

AspectGrid::~AspectGrid()
{
    // Running workers belong to their ThreadCreate children, which wait for them and drop their
    // results. The glyph items go before the Mediator is given back; the readings with the view.
    deleteHeads();
    Mediator::release();
}

// Shared by both constructors. The types are registered so that signals can carry them from one
// thread to another. A report's grid does not listen to broadcasts: its data come from
// setReportData(), and a later change in the program must not alter it.
void AspectGrid::setUp()
{
    mediator = Mediator::instance();
    qRegisterMetaType<QList<Planet>>("QList<Planet>");
    qRegisterMetaType<Aspect>("Aspect");
    qRegisterMetaType<QList<Aspect>>("QList<Aspect>");
    if (!isPrint)
        connect(mediator, &Mediator::dataUpdate, this, &AspectGrid::updateData);
    setAntialiasing(true);
    setPerformanceHint(QQuickPaintedItem::FastFBOResizing);
    holdTimer = new QTimer(this);
    connect(holdTimer, &QTimer::timeout, this, &AspectGrid::pressItem);
}

// Fills the grid with points that carry only an id: enough for the lines and the heads, which are
// looked up by id. Does nothing unless the grid was made without data.
void AspectGrid::fillPlaceholders()
{
    if (!placeholders)
        return;
    planets.clear();
    for (int id : Planets::listPlanets()) {
        Planet point;
        point.id = id;
        planets << point;
    }
}

// Only stores the settings: startCalculate() reads them at its next run, and only while m_isCustom
// is set.
void AspectGrid::setAstroSettings(const QVariant &settings)
{
    // From C++ the record itself; from QML the flag map of a chart-settings object.
    customSettings = settings.userType() == qMetaTypeId<AstroSettings>() ? settings.value<AstroSettings>()
                                                                         : AstroSettings::fromVariantMap(settings);
}

QString AspectGrid::currentDate() const
{
    return local.dateTime().toString(dateTimeFormat(DateTimeSec));
}

void AspectGrid::setCurrentDate(const QString &text)
{
    // Date and time apart, so that no reading passes through the computer's own time zone.
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    QDate date = QDate::fromString(text.left(blank), dateFormat());
    QTime time = QTime::fromString(text.mid(blank + 1), dateTimeFormat(TimeSec));
    // A text of 19 characters that the program's own formats do not match is cut by position: ten
    // characters of date, one separator, eight of time.
    if ((!date.isValid() || !time.isValid()) && text.size() == 19) {
        date = parseDate(text.left(10));
        time = parseTime(text.mid(11, 8));
    }
    // An unreadable text leaves the earlier moment standing.
    if (!date.isValid() || !time.isValid())
        return;
    givenDate = date;
    givenTime = time;
    applyGivenMoment();
}

void AspectGrid::applyGivenMoment()
{
    local.date = givenDate;
    local.time = givenTime;
    // The record reads a time that a change to summer time skips at the offset before the
    // change; it keeps the wall-clock time of that moment, the same time past the gap.
    const QDateTime moment = local.dateTime();
    // Where clocks jump from 2:00 at offset +1 to 3:00 at +2, a given 2:30 is read as 1:30 UTC and
    // written back as 3:30. givenDate and givenTime keep the time as it was entered, so it can be
    // applied again to a new place or zone.
    if (moment.isValid())
        local.setDateTime(CivilTime::localTime(local, moment.toUTC()));
}

// Points, aspects and heads of the former kind do not fit the new figure, so all go at once. No
// calculation starts here: apart from placeholders the grid stays empty until the next result.
void AspectGrid::setTypePlanetPosition(GlobalEnums::TypeNatal type)
{
    if (type == m_typePlanetPosition)
        return;
    m_typePlanetPosition = type;
    clearGrid();
    deleteHeads();
    fillPlaceholders();
    update();
}

// Drops the cells and the data but leaves the heads, which show() prunes once it knows the new
// points. Raising the generation voids placements still queued from an earlier paint, which would
// bring the deleted cells back. The two forget calls come last because they look for their keys in
// the emptied container.
void AspectGrid::clearGrid()
{
    ++generation;
    qDeleteAll(cells);
    cells.clear();
    planets.clear();
    aspectList.clear();
    forgetPressIfGone();
    forgetKeyCellIfGone();
}

void AspectGrid::forgetPressIfGone()
{
    // A cell deleted while pressed never sees its release: a hold left standing would swallow
    // the next click on any cell, a hold timer left running would name a cell no longer shown.
    if (cells.contains(aspectKey(pressedAspect)))
        return;
    holdTimer->stop();
    held = false;
}

// Raises the generation for the same reason as clearGrid(): a queued placement list would
// otherwise make the heads of the old points again.
void AspectGrid::deleteHeads()
{
    ++generation;
    qDeleteAll(columnHeads);
    columnHeads.clear();
    qDeleteAll(rowHeads);
    rowHeads.clear();
}

void AspectGrid::updateData(PersonalData pers, PersonalData localData, PersonalData partnerData, TypeUpdate type)
{
    // Other kinds of update are ignored whole: not even the records they bring are stored.
    if (type != UpdateAll && type != UpdateAspect)
        return;
    personal = pers;
    local = localData;
    partner = partnerData;
    // A grid given a moment of its own (the aspects page's) keeps it: a broadcast brings the
    // place, zone and people, not the moment it shows.
    if (!m_isCurrentDate && givenDate.isValid())
        applyGivenMoment();
    startCalculate();
}

// Ties the grid to a wheel's results, or unties it when given null. Only the next dataChanged
// brings data, nothing is taken over at once. While a wheel is followed startCalculate() returns
// early, so the same chart is not calculated twice.
void AspectGrid::setWheel(NatalChart *wheel)
{
    if (wheel == followed)
        return;
    if (followed)
        disconnect(followed, nullptr, this, nullptr);
    followed = wheel;
    if (followed)
        connect(followed, &NatalChart::dataChanged, this, &AspectGrid::takeWheelResult);
}

// The first chart's points serve as the heads, also in a two-chart square, where rows and columns
// list the same ids. With no chart shown the grid is left without points.
void AspectGrid::takeWheelResult()
{
    const QList<NatalData> charts = followed->shownCharts();
    show(charts.isEmpty() ? QList<Planet>() : charts.first().planets, followed->shownAspects());
}

// Hands the current records and settings to the worker. Thread and worker are made at the first
// request and then reused, so a grid that follows a wheel from the start never makes them.
void AspectGrid::startCalculate()
{
    if (followed)
        return;
    // Requests queue on the one thread and come back in order, each with its result.
    if (!runner) {
        worker = new CalculateAspectGrid(true);
        runner = new ThreadCreate(worker, this);
        runner->deliver(&CalculateAspectGrid::result, this, &AspectGrid::result);
    }
    const AstroSettings settings = m_isCustom ? customSettings : mediator->astroSettings(QString());
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    worker->setTypeNatal(m_typePlanetPosition);
    worker->setAstroSettings(settings);
    // Cells found under other settings are removed now rather than left on show, and clickable,
    // until the new result arrives.
    if (settings != lastSettings) {
        lastSettings = settings;
        clearGrid();
    }
    runner->start();
}

// A result whose request number is not accepted is dropped before it touches the points, the
// aspects or the cells.
void AspectGrid::result(QList<Planet> points, QList<Aspect> aspects, quint64 request)
{
    if (!requests.accept(request))
        return;
    show(points, aspects);
}

// Takes new data in one of two ways. If the figure would look the same, only the data behind the
// cells are renewed: no repaint, and the generation stays, so placements still queued remain
// valid. Otherwise items whose point or aspect is gone are deleted, the others are kept for reuse,
// and a repaint places them all. Both ways end with calcFinish, so a listener hears of each result
// shown.
void AspectGrid::show(const QList<Planet> &points, const QList<Aspect> &aspects)
{
    if (drawsAsShown(points, aspects)) {
        planets = points;
        aspectList = aspects;
        refreshCells();
        emit calcFinish();
        return;
    }
    ++generation;
    planets = points;
    aspectList = aspects;
    QSet<int> ids;
    for (const Planet &point : points)
        ids.insert(point.id);
    deleteStaleItems(columnHeads, ids);
    deleteStaleItems(rowHeads, ids);
    QSet<QString> keys;
    for (const Aspect &aspect : aspects)
        keys.insert(aspectKey(aspect));
    deleteStaleItems(cells, keys);
    forgetPressIfGone();
    forgetKeyCellIfGone();
    update();
    emit calcFinish();
}

// True if the new data would give the picture already on screen. Points are compared in order,
// because a point's index is its column and row. Each aspect needs a cell with the same glyph and
// colour; a cell not yet made, because its paint is still to come, also means a repaint. Other
// differences in an aspect do not count here: refreshCells() passes them on.
bool AspectGrid::drawsAsShown(const QList<Planet> &points, const QList<Aspect> &aspects) const
{
    // A report's grid is painted once its result is in.
    if (isPrint || placeholders || points.size() != planets.size() || aspects.size() != aspectList.size())
        return false;
    for (int k = 0; k < points.size(); ++k) {
        if (points.at(k).id != planets.at(k).id)
            return false;
    }
    for (const Aspect &aspect : aspects) {
        const AspectGridItem *cell = cells.value(aspectKey(aspect));
        if (!cell || cell->glyph() != aspect.glyph || cell->colour() != aspect.color)
            return false;
    }
    return true;
}

// To be called only after drawsAsShown() has agreed: that check found a cell for each aspect, so
// the lookup is used without a test for null. Each cell keeps its column's point and gets that
// point's new values by id.
void AspectGrid::refreshCells()
{
    QMap<int, Planet> pointsById;
    for (const Planet &point : qAsConst(planets))
        pointsById.insert(point.id, point);
    for (const Aspect &aspect : qAsConst(aspectList)) {
        AspectGridItem *cell = cells.value(aspectKey(aspect));
        cell->setData(pointsById.value(cell->planet().id), aspect, aspect.glyph, aspect.color);
    }
}

// A width above 0 makes paint() fill a square of that side instead of the item's own area.
void AspectGrid::setPrintWidth(double width)
{
    printWidth = width;
}

// Fills a report's grid and starts its calculation. The date goes in after localData is copied, or
// the copy would overwrite it. Setting m_isCustom makes startCalculate() use the given settings
// and not the program's current ones.
void AspectGrid::setReportData(const PersonalData &personalData, const PersonalData &localData,
                               const PersonalData &partnerData, const AstroSettings &settings, const QDateTime &date,
                               int typePlanetPosition)
{
    personal = personalData;
    local = localData;
    partner = partnerData;
    customSettings = settings;
    m_isCustom = true;
    local.setDateTime(date);
    m_typePlanetPosition = typePlanetPosition;
    placeholders = false;
    clearGrid();
    startCalculate();
}

// Names a cell by both ids and the aspect's name, as in 1:4:Trine. The order of the ids matters:
// in a square 1:4 and 4:1 are different cells.
QString AspectGrid::aspectKey(const Aspect &aspect)
{
    return QStringLiteral("%1:%2:%3").arg(QString::number(aspect.id1), QString::number(aspect.id2), aspect.name);
}

QString AspectGrid::formatReading(const QString &text)
{
    const QString open = QStringLiteral("<b><i>");
    const QString close = QStringLiteral("</i></b>");
    const int start = text.indexOf(open);
    if (start < 0)
        return text;
    const int end = text.indexOf(close, start + open.size());
    // A title that is never closed is left as it is: splicing it would break the markup.
    if (end < 0)
        return text;
    QString formatted = text;
    // Inserted from back to front, so that the positions found in the unchanged text stay right.
    // For a title of five letters at the very start the insertions go in at 19, then 11, then 6;
    // the other way round each would shift the next.
    formatted.insert(end + close.size(), QStringLiteral("<br>"));
    formatted.insert(end, QStringLiteral("</font>"));
    formatted.insert(start + open.size(), QStringLiteral("<font size=\"5\" color=\"#fff\">"));
    return formatted;
}

void AspectGrid::paint(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    const int n = planets.size();
    double width;
    double height;
    if (printWidth > 0) {
        width = height = printWidth;
    } else {
        const QRectF area = contentsBoundingRect();
        width = area.width();
        height = area.height();
    }
    const double side = std::min(width, height);
    // The shorter side sets the cell, so cells stay square in an oblong item. The figure is n + 1
    // cells wide, one for the heads, and is centred: 11 points at a cell of 40 take 480, which
    // leaves 10 on each side of a width of 500.
    const float c = static_cast<float>(side / units(n));
    // Kept for mousePressEvent(), which must find the figure where it was last painted.
    m_cellSize = c;
    QList<Placement> placed;
    if (n > 0) {
        const double x0 = (width - (n + 1) * c) / 2;
        const double y0 = (height - (n + 1) * c) / 2;
        if (twoCharts(m_typePlanetPosition))
            paintSquare(painter, c, x0, y0, placed);
        else
            paintTriangle(painter, c, x0, y0, placed);
    }
    if (!isPrint)
        handOver(placed);
}

// Draws one cell per pair of points. With three points the lines enclose one cell in row 2 and two
// in row 3. The last point has no column head and the first no row head, as no cell would belong
// to them.
void AspectGrid::paintTriangle(QPainter *painter, float c, double x0, double y0, QList<Placement> &placed)
{
    const int n = planets.size();
    painter->setPen(solidPen(lineColour));
    painter->setBrush(Qt::NoBrush);
    for (int j = 2; j <= n + 1; ++j)
        drawLine(painter, x0 + c, y0 + j * c, x0 + std::min(j, n) * c, y0 + j * c);
    for (int i = 1; i <= n; ++i)
        drawLine(painter, x0 + i * c, y0 + std::max(i, 2) * c, x0 + i * c, y0 + (n + 1) * c);

    // Row j holds the aspects of point j - 1 with the points before it; the head of column d
    // sits on the step above its first cell.
    for (int d = 0; d < n; ++d) {
        for (int j = 0; j <= n; ++j) {
            // The corner and the first point's row hold nothing: that point has none before it to
            // form an aspect with.
            if (d == 0 && j < 2)
                continue;
            const double x = x0 + d * c;
            const double y = y0 + j * c;
            if (d == j) {
                paintPointCell(painter, x, y, c, planets.at(d - 1).id, true, placed);
            } else if (d == 0) {
                paintPointCell(painter, x, y, c, planets.at(j - 1).id, false, placed);
            } else if (j > d) {
                const int found = Calculation::indexOfAspect(aspectList, planets.at(d - 1).id,
                                                             planets.at(j - 1).id, false);
                if (found >= 0)
                    paintAspectCell(painter, x, y, c, planets.at(d - 1), aspectList.at(found), placed);
            }
        }
    }
}

// Draws n by n cells with each point at the head of both a column and a row. The diagonal is
// searched too, since a point can form an aspect with its own place in the other chart.
void AspectGrid::paintSquare(QPainter *painter, float c, double x0, double y0, QList<Placement> &placed)
{
    const int n = planets.size();
    painter->setPen(solidPen(lineColour));
    painter->setBrush(Qt::NoBrush);
    for (int i = 0; i <= n; ++i) {
        drawLine(painter, x0 + (i + 1) * c, y0 + c, x0 + (i + 1) * c, y0 + (n + 1) * c);
        drawLine(painter, x0 + c, y0 + (i + 1) * c, x0 + (n + 1) * c, y0 + (i + 1) * c);
    }
    for (int i = 0; i < n; ++i) {
        paintPointCell(painter, x0 + (i + 1) * c, y0, c, planets.at(i).id, true, placed);
        paintPointCell(painter, x0, y0 + (i + 1) * c, c, planets.at(i).id, false, placed);
    }
    // Columns are the first chart's points, rows the second's: the worker lists each aspect
    // with the first chart's point first.
    for (int e = 0; e < n; ++e) {
        for (int g = 0; g < n; ++g) {
            const int found = Calculation::indexOfAspect(aspectList, planets.at(e).id, planets.at(g).id, true);
            if (found >= 0)
                paintAspectCell(painter, x0 + (e + 1) * c, y0 + (g + 1) * c, c, planets.at(e), aspectList.at(found),
                                placed);
        }
    }
    paintCaptions(painter, c, x0, y0);
}

void AspectGrid::paintCaptions(QPainter *painter, float c, double x0, double y0)
{
    QString columnCaption;
    QString rowCaption;
    switch (m_typePlanetPosition) {
    case GlobalEnums::PersonalTransit:
        columnCaption = tr("Birth");
        rowCaption = tr("Current");
        break;
    case GlobalEnums::PartnerTransit:
        columnCaption = tr("Partner");
        rowCaption = tr("Current");
        break;
    case GlobalEnums::PersonalPartner:
        columnCaption = tr("Personal");
        rowCaption = tr("Partner");
        break;
    default:
        break;
    }
    QFont font(GlobalOptions::fontName());
    font.setPixelSize(qMax(1, static_cast<int>(c / 2.1f)));
    font.setStyleStrategy(QFont::PreferAntialias);
    painter->setFont(font);
    const QColor head = isPrint ? paperHeadColour : headColour;
    painter->setPen(solidPen(head));
    painter->setBrush(QBrush(head, Qt::SolidPattern));
    // The box ends half a cell above y0, clear of the column heads, whose own boxes reach only a
    // third of a cell above it.
    const QRectF box(x0 + c, y0 - 1.5 * c, 5 * c, c);
    painter->drawText(box, Qt::AlignLeft | Qt::AlignBottom, columnCaption);
    // Turned to read upwards beside the row heads, ending level with the first row; the turn
    // maps the box's right end to y0 + c and its bottom to x0 - c / 2 whatever the item's shape.
    painter->save();
    // The turn sends (x, y) to (y, -x) before the shift is added. The box's right end, x0 + 6c,
    // thus lands at x0 + y0 + 7c - (x0 + 6c), which is y0 + c.
    painter->translate(x0 - y0, x0 + y0 + 7 * c);
    painter->rotate(-90);
    painter->drawText(box, Qt::AlignRight | Qt::AlignBottom, rowCaption);
    painter->restore();
}

// Draws a head's small triangle, pointing down into its column or right into its row, and sees to
// the glyph. The glyph's box is moved a third of a cell away from the triangle so that the two do
// not meet. On screen only the triangle is painted; the glyph becomes a child item through the
// placement.
void AspectGrid::paintPointCell(QPainter *painter, double x, double y, float c, int id, bool column,
                                QList<Placement> &placed)
{
    const QColor head = isPrint ? paperHeadColour : headColour;
    painter->setPen(solidPen(head));
    painter->setBrush(QBrush(head, Qt::SolidPattern));
    QPolygonF marker;
    if (column)
        marker << QPointF(x + 0.3 * c, y + 0.6 * c) << QPointF(x + 0.5 * c, y + 0.7 * c)
               << QPointF(x + 0.7 * c, y + 0.6 * c);
    else
        marker << QPointF(x + 0.6 * c, y + 0.3 * c) << QPointF(x + 0.7 * c, y + 0.5 * c)
               << QPointF(x + 0.6 * c, y + 0.7 * c);
    painter->drawPolygon(marker);
    const QRectF box = column ? QRectF(x, y - c / 3.0, c, c) : QRectF(x - c / 3.0, y, c, c);
    const QFont font = cellGlyphFont(c, isPrint);
    if (isPrint) {
        // A head of letters ("Asc") is made as small as it needs to stay in its cell, a row
        // head left of its marker.
        const QString text = Planets::glyph(id);
        const QRectF area = column ? box : QRectF(box.x(), box.y(), 0.8 * c, c);
        QFont fitted = font;
        // Measured for the device being painted, since a printer's resolution differs from the
        // screen's. At a cell of 30 a column head has 28.5 of room: a text 40 wide at 23 pixels is
        // cut to 16.
        const double wide = QFontMetricsF(fitted, painter->device()).horizontalAdvance(text);
        const double room = 0.95 * area.width();
        if (wide > room)
            fitted.setPixelSize(qMax(1, static_cast<int>(fitted.pixelSize() * room / wide)));
        painter->setFont(fitted);
        painter->drawText(area, Qt::AlignCenter, text);
        return;
    }
    placed << Placement{column ? Placement::ColumnHead : Placement::RowHead, id, Planet(), Aspect(), box, font};
}

void AspectGrid::paintAspectCell(QPainter *painter, double x, double y, float c, const Planet &column,
                                 const Aspect &aspect, QList<Placement> &placed)
{
    const QRectF box(x, y, c, c);
    if (isPrint) {
        painter->setFont(cellGlyphFont(c, isPrint));
        painter->setBrush(Qt::NoBrush);
        painter->setPen(solidPen(aspect.color));
        painter->drawText(box, Qt::AlignCenter, aspect.glyph);
        return;
    }
    // Nothing is painted on screen: the cell's item shows the glyph. The column's point goes along
    // because a click on the cell needs it for the reading.
    placed << Placement{Placement::Cell, column.id, column, aspect, box, QFont()};
}

// paint() may run on the render thread, while child items must be made on the grid's own. The list
// then goes over as a queued call, with the generation as it was at the paint. With the grid as
// context object, Qt drops the call if the grid is destroyed first.
void AspectGrid::handOver(const QList<Placement> &placed)
{
    const quint64 paintedGeneration = generation;
    if (QThread::currentThread() == thread())
        applyPlacements(placed, paintedGeneration);
    else
        QMetaObject::invokeMethod(
            this, [this, placed, paintedGeneration] { applyPlacements(placed, paintedGeneration); },
            Qt::QueuedConnection);
}

void AspectGrid::applyPlacements(const QList<Placement> &placed, quint64 paintedGeneration)
{
    // Painted before the data changed: the paint that follows the change places them anew.
    if (paintedGeneration != generation)
        return;
    for (const Placement &placement : placed) {
        if (placement.kind == Placement::Cell) {
            const QString key = aspectKey(placement.aspect);
            // A reference into the container: a new key starts as null and is filled in just
            // below, while a cell already there is kept and only moved and renewed.
            AspectGridItem *&cell = cells[key];
            if (!cell) {
                cell = new AspectGridItem(key, placement.column, placement.aspect, placement.aspect.glyph,
                                          placement.aspect.color, this);
                connect(cell, &AspectGridItem::itemData, this, &AspectGrid::itemData);
                connect(cell, &AspectGridItem::enteredArea, this, &AspectGrid::startPressItem);
            }
            cell->setData(placement.column, placement.aspect, placement.aspect.glyph, placement.aspect.color);
            cell->setItemGeometry(placement.box);
            // A resize moves the chosen cell as well, so whatever marks it must read keyRect()
            // again.
            if (key == keyCellKey)
                emit keyRectChanged();
            continue;
        }
        PainterLetter *head = headItem(placement.id, placement.kind == Placement::ColumnHead);
        head->setItemGeometry(placement.box);
        head->setGlyph(Planets::glyph(placement.id), placement.font, headColour);
    }
}

// Finds or makes the head of a point. Columns and rows have separate containers because in a
// square the same id heads one of each.
PainterLetter *AspectGrid::headItem(int id, bool column)
{
    PainterLetter *&item = (column ? columnHeads : rowHeads)[id];
    if (!item) {
        item = new PainterLetter(id, this);
        connect(item, qOverload<QPointF, int>(&PainterLetter::startEvent), this, &AspectGrid::startEventLetterPlanet);
    }
    return item;
}

// Starts the wait that tells a click from a hold. If itemData() comes after 200 ms it stops the
// timer and the reading opens; if it comes after 700 ms, pressItem() has shown the tooltip at 500
// and the reading is left out.
void AspectGrid::startPressItem(QPointF pos, Aspect aspect)
{
    pressedPosition = pos;
    pressedAspect = aspect;
    holdTimer->start(holdMs);
}

void AspectGrid::pressItem()
{
    held = true;
    // The timer repeats by default, so it is stopped by hand to fire once per press.
    holdTimer->stop();
    startEventLetterAspect(pressedPosition, pressedAspect);
}

void AspectGrid::startEventLetterAspect(QPointF pos, Aspect aspect)
{
    emit openToolTip(pos, aspect.glyph + QLatin1Char(' ') + aspect.name);
}

void AspectGrid::startEventLetterPlanet(QPointF pos, int id)
{
    emit openToolTip(pos, Planets::glyph(id) + QLatin1Char(' ') + capitalize(Planets::keyName(id)));
}

void AspectGrid::itemData(Planet planet, Aspect aspect)
{
    holdTimer->stop();
    // The end of a hold: the flag is used up here, so the next click gives a reading again.
    if (held) {
        held = false;
        return;
    }
    emit infoAspect(formatReading(readingOf(planet, aspect)));
}

// The readings are made at the first click and kept; if they cannot be made the text is empty.
// Between two people's charts the column's point is needed as well as the aspect.
QString AspectGrid::readingOf(const Planet &planet, const Aspect &aspect)
{
    if (!readings)
        readings = AspectReadings::make();
    if (!readings)
        return QString();
    switch (m_typePlanetPosition) {
    case GlobalEnums::PersonalTransit:
    case GlobalEnums::PartnerTransit:
        return readings->transitAspectText(aspect, true);
    case GlobalEnums::PersonalPartner:
        return readings->synastryAspectText(planet, aspect, true);
    default:
        return readings->transitAspectText(aspect, false);
    }
}

// The place of the cell chosen by keyboard, or an empty rectangle when none is chosen.
QRectF AspectGrid::keyRect() const
{
    const AspectGridItem *cell = cells.value(keyCellKey);
    return cell ? QRectF(cell->position(), cell->size()) : QRectF();
}

// Must run after cells are removed, as it checks whether the chosen key is still among them.
void AspectGrid::forgetKeyCellIfGone()
{
    if (keyCellKey.isEmpty() || cells.contains(keyCellKey))
        return;
    keyCellKey.clear();
    emit keyRectChanged();
}

// Moves the keyboard's choice and shows the tooltip that a mouse hold would show. An unknown key
// leaves the choice as it was.
void AspectGrid::chooseCell(const QString &key)
{
    const AspectGridItem *cell = cells.value(key);
    if (!cell)
        return;
    keyCellKey = key;
    emit keyRectChanged();
    startEventLetterAspect(cell->position(), cell->aspect());
}

void AspectGrid::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    // Keys held with a modifier, other keys and an empty grid are left to the base class. The
    // keypad flag is let through, so arrows and Enter on the number pad work as well.
    if (event->modifiers() & ~Qt::KeypadModifier || cells.isEmpty()
        || (!ArrowKeyStep::isArrow(key) && !ArrowKeyStep::isEnter(key))) {
        ShownPaintedItem::keyPressEvent(event);
        return;
    }
    const AspectGridItem *chosen = cells.value(keyCellKey);
    if (ArrowKeyStep::isEnter(key) && chosen) {
        // A hold left over from the mouse would make itemData() swallow this key press.
        held = false;
        itemData(chosen->planet(), chosen->aspect());
    } else {
        // keys() and the loop below go through the container in the same order, so an index means
        // the same cell in both lists. With no cell chosen yet, indexOf() passes -1 as the
        // starting point.
        const QStringList keys = cells.keys();
        QList<QRectF> boxes;
        for (const AspectGridItem *cell : qAsConst(cells))
            boxes << QRectF(cell->position(), cell->size());
        const int next = ArrowKeyStep::step(boxes, keys.indexOf(keyCellKey), key);
        if (next >= 0)
            chooseCell(keys.at(next));
    }
    event->accept();
}

void AspectGrid::focusOutEvent(QFocusEvent *event)
{
    ShownPaintedItem::focusOutEvent(event);
    // Only the tooltip goes. The chosen cell is kept, so the arrows carry on from it when the
    // focus comes back.
    if (!keyCellKey.isEmpty())
        emit closeToolTip();
}

// Works out the figure's place as paint() does, from the cell size of the last paint, and reports
// presses beside it.
void AspectGrid::mousePressEvent(QMouseEvent *event)
{
    const int width = static_cast<int>(this->width());
    const int height = static_cast<int>(this->height());
    const int n = planets.size();
    const float c = m_cellSize;
    const double x0 = (width - (n + 1) * c) / 2;
    const double y0 = (height - (n + 1) * c) / 2;
    const int extent = static_cast<int>((n + 1) * c);
    const double x = event->localPos().x();
    const double y = event->localPos().y();
    bool inside;
    if (twoCharts(m_typePlanetPosition)) {
        inside = x > x0 && x < x0 + extent && y > y0 && y < y0 + extent;
    } else {
        // The lower-left half of the figure, edges excluded.
        const double bottom = std::trunc(y0 + extent);
        const double right = std::trunc(x0 + extent);
        // Positive below the diagonal from the top left to the bottom right corner. In a figure of
        // 100 at the origin the point (30, 70) gives 7000 - 3000 = 4000 and is inside, while (70,
        // 30) gives -4000 and is outside.
        const double across = (right - x0) * (y - y0) - (bottom - y0) * (x - x0);
        inside = x > x0 && y < bottom && across > 0;
    }
    if (!inside)
        emit clickedOutsideFigure(event->x(), event->y());
    QQuickPaintedItem::mousePressEvent(event);
}
