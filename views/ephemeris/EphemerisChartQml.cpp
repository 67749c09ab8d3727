/*
 * Draws an interactive graph of longitude curves and fills it with samples computed by a worker in
 * its own thread. A change of step, offset, data or width leads to restartFill, which lets an old
 * worker go before defaultData clears the samples and sets the range. request then asks for
 * samples in runs, and addNewData files them and asks again until the range is covered; until then
 * m_isMove is false and mouse and wheel do nothing. A sample's x follows from its index, stepPx
 * and scroll, so adding or dropping samples at the front must change scroll too. Painting writes
 * the visible range back to displayStart and displayEnd.
 */
#include "EphemerisChartQml.h"

#include "CalculateEphemerisChart.h"
#include "CivilTime.h"
#include "EphemerisStep.h"
#include "FormatDateTime.h"
#include "GlobalOptions.h"
#include "Mediator.h"
#include "ThreadCreate.h"

#include <QMouseEvent>
#include <QPainter>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QTimer>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

namespace {
// Each further change of width starts the single-shot timer anew, so the refill comes this long
// after the last one.
constexpr int widthSettleMs = 500;
// Samples that trim keeps, in widths of the item: at 1000 px and 21 px per sample, int(1000 / 21 *
// 2.2) = 104.
constexpr double keptWidths = 2.2;
// Samples per worker run: a run takes the worker a few milliseconds, and its samples reach the
// GUI thread in small events, each handled at once.
constexpr int runSamples = 32;
} // namespace

EphemerisChartQml::EphemerisChartQml(QQuickItem *parent)
    : ShownPaintedItem(parent),
      mediator(Mediator::instance()),
      timer(new QTimer(this))
{
    margin = float(6 * GlobalOptions::pixelSize());
    spacing = int(1.5 * GlobalOptions::pixelSize());
    stepPx = spacing;
    labelStep = 1;
    frameColor = QColor(QStringLiteral("#7F7F7F"));
    backgroundColor = QColor(QStringLiteral("#202020"));
    // Today's midnight at the present place, at the place's offset then (not the chart moment's),
    // read at the graph's offset: no computer zone (one that skips that midnight among them)
    // takes part.
    const QDate presentDay = mediator->presentMoment().date();
    const QDateTime placeMidnight = CivilTime::dayStart(mediator->localData(), presentDay);
    // Seconds to hours, so 19800 s gives 5.5. Without a valid midnight at the place, the
    // Mediator's own offset has to do.
    m_utc = placeMidnight.isValid() ? float(placeMidnight.offsetFromUtc()) / 3600.0f : mediator->localUtc();
    const QDateTime today = atGraphOffset(QDateTime(presentDay, QTime(0, 0), Qt::UTC));
    firstDate = lastDate = displayStart = displayEnd = today;
    m_dateTimeStart = m_dateTimeEnd = today.toString(dateFormat());
    timer->setSingleShot(true);
    connect(this, &EphemerisChartQml::startTimer, timer, static_cast<void (QTimer::*)(int)>(&QTimer::start));
    connect(timer, &QTimer::timeout, this, [this] { restartFill(); });
    // Listening from the start, the graph takes every later broadcast; made after the start-up
    // broadcast (the page is made when first shown) it starts from what that one carried, and its
    // first width starts the fill. Asking the Mediator for a broadcast of its own would make every
    // view compute again.
    connect(mediator, &Mediator::dataUpdate, this, &EphemerisChartQml::updateData);
    if (mediator->hasData())
        updateData(mediator->personalData(), mediator->localData(), mediator->partnerData(), UpdateAll);
    connect(mediator, &Mediator::sizeChanged, this, &EphemerisChartQml::repaint);
    setAntialiasing(true);
    setPerformanceHint(QQuickPaintedItem::FastFBOResizing);
    setAcceptedMouseButtons(Qt::AllButtons);
    setFlag(QQuickItem::ItemHasContents);
}

EphemerisChartQml::~EphemerisChartQml()
{
    delete timer;
    if (runner)
        runner->quitThread();
    Mediator::release();
}

void EphemerisChartQml::registerQmlType()
{
    qmlRegisterType<EphemerisChartQml>("EphemerisChart", 1, 0, "EphemerisChart");
}

QDateTime EphemerisChartQml::atGraphOffset(const QDateTime &t) const
{
    return CivilTime::atOffset(t, CivilTime::offsetSeconds(m_utc));
}

// Changes the shown text alone; displayStart, where a fill begins, is moved by setDateTimeStart.
void EphemerisChartQml::setDateTimeStartText(const QString &text)
{
    if (text == m_dateTimeStart)
        return;
    m_dateTimeStart = text;
    emit dateTimeStartChanged();
}

void EphemerisChartQml::setDateTimeEndText(const QString &text)
{
    if (text == m_dateTimeEnd)
        return;
    m_dateTimeEnd = text;
    emit dateTimeEndChanged();
}

void EphemerisChartQml::setDateTimeStart(const QDateTime &dateTime)
{
    displayStart = dateTime;
    const QString text = dateTime.toString(dateFormat());
    if (text == m_dateTimeStart)
        return;
    m_dateTimeStart = text;
    // Also reached from paint, which may run on the scene graph's thread: QML hears it later.
    QMetaObject::invokeMethod(this, "dateTimeStartChanged", Qt::QueuedConnection);
}

void EphemerisChartQml::setDateTimeEnd(const QDateTime &dateTime)
{
    displayEnd = dateTime;
    const QString text = dateTime.toString(dateFormat());
    if (text == m_dateTimeEnd)
        return;
    m_dateTimeEnd = text;
    QMetaObject::invokeMethod(this, "dateTimeEndChanged", Qt::QueuedConnection);
}

// Also ends precise mode, since stepPx goes back to spacing for each kind but 5, which has one
// pixel per sample. stepPx must be set before changedData, as a fill started there derives its
// sample count and step from it.
void EphemerisChartQml::setTypeStep(int value)
{
    if (value == labelStep)
        return;
    labelStep = value;
    stepPx = value == 5 ? 1 : spacing;
    changedData();
    emit typeStepChanged();
}

void EphemerisChartQml::setUtc(float value)
{
    // Cleared before the comparison: an offset set here holds against takePlaceOffset from now on,
    // even when it equals the present one.
    placeOffset = false;
    if (qFuzzyCompare(value, m_utc))
        return;
    m_utc = value;
    // The clock readings stay; they are now read at the new offset.
    displayStart = atGraphOffset(displayStart);
    displayEnd = atGraphOffset(displayEnd);
    restartFill();
    emit utcChanged();
}

void EphemerisChartQml::setAngleStart(int value)
{
    if (value == angleStart)
        return;
    angleStart = value;
    scaleStart = value;
    update();
    emit angleStartChanged();
}

void EphemerisChartQml::setAngleEnd(int value)
{
    if (value == angleEnd)
        return;
    angleEnd = value;
    scaleEnd = value;
    update();
    emit angleEndChanged();
}

QString EphemerisChartQml::fontColor() const { return frameColor.name(); }
void EphemerisChartQml::setFontColor(const QString &name) { frameColor.setNamedColor(name); }
QString EphemerisChartQml::backgroundColorName() const { return backgroundColor.name(); }
void EphemerisChartQml::setBackgroundColorName(const QString &name) { backgroundColor.setNamedColor(name); }

void EphemerisChartQml::setIsPrecise(bool value)
{
    if (value == m_isPrecise)
        return;
    m_isPrecise = value;
    emit isPreciseChanged();
}

// One sample per pixel from the same displayStart. The labels keep their period but may move
// slightly apart, because samplesPerLabel can round the number of samples between them up.
void EphemerisChartQml::precise()
{
    stepPx = 1;
    m_isMove = false;
    setIsPrecise(true);
    restartFill();
}

void EphemerisChartQml::repaint()
{
    m_isMove = false;
    restartFill();
}

// While a fill runs, the flag is merely lowered, and the next sample to arrive makes addNewData
// restart. Several changes in a row thus cost one restart. With no fill running, no sample would
// come to notice the flag, so the restart happens here.
void EphemerisChartQml::changedData()
{
    if (!m_isMove) {
        fillActive = false;
        return;
    }
    restartFill();
}

void EphemerisChartQml::startCalculate(int)
{
    restartFill();
}

void EphemerisChartQml::restartFill()
{
    // No drag or wheel until the new fill is complete.
    m_isMove = false;
    // The new fill starts once the old worker and its thread are gone.
    if (stopping)
        return;
    if (runner && worker) {
        // The worker and its thread object may go in either order, hence a count of two instead of
        // a wait for one of them. Further restarts meanwhile return above, and the one fill that
        // follows reads the step, offset and data as they are by then.
        stopping = true;
        awaitedDestructions = 2;
        connect(worker, &QObject::destroyed, this, &EphemerisChartQml::workerDestroyed, Qt::QueuedConnection);
        connect(runner, &QObject::destroyed, this, &EphemerisChartQml::runnerDestroyed, Qt::QueuedConnection);
        runner->stopDelivering();
        runner->quitThread();
        return;
    }
    defaultData(Forwards);
}

void EphemerisChartQml::workerDestroyed()
{
    // Must be null before stoppedOne restarts: restartFill takes a non-null worker for one still
    // to be stopped, and request creates a new one only when there is none.
    worker = nullptr;
    stoppedOne();
}

void EphemerisChartQml::runnerDestroyed()
{
    stoppedOne();
}

void EphemerisChartQml::stoppedOne()
{
    if (--awaitedDestructions > 0)
        return;
    stopping = false;
    startCalculate(Forwards);
}

// Takes the place's offset at the first shown day, unless setUtc has fixed one. Where no offset
// can be found, the present one stays.
void EphemerisChartQml::takePlaceOffset()
{
    if (!placeOffset)
        return;
    // The range's own offset: the chart moment's (a summer date on the wheel) says nothing of it.
    const std::optional<float> hours = CivilTime::dayStartOffsetHours(local, displayStart.date());
    if (!hours || qFuzzyCompare(*hours, m_utc))
        return;
    m_utc = *hours;
    // The clock readings stay; they are now read at the place's offset.
    displayStart = atGraphOffset(displayStart);
    displayEnd = atGraphOffset(displayEnd);
    emit utcChanged();
}

// Number of samples from one date label to the next, chosen so that the label period is a whole
// number of seconds per sample. With spacing 21, stepPx 1 and a period of 86400 s, 21, 22 and 23
// leave a remainder and 24 does not, so samples stand 3600 s apart and labels 24 px.
int EphemerisChartQml::samplesPerLabel(int kind) const
{
    if (stepPx <= 0 || stepPx >= spacing)
        return 1;
    const qint64 period = ephemerisStepSeconds(kind);
    // A step cut short by a fraction of a second would put every label a little earlier than
    // the last, a day early after a few: one more sample per label where the period needs it.
    int samples = spacing / stepPx;
    while (period > 0 && period % samples != 0)
        ++samples;
    return samples;
}

int EphemerisChartQml::stepSecondsOf(int kind) const
{
    if (spacing <= 0)
        return 0;
    return int(ephemerisStepSeconds(kind) / samplesPerLabel(kind));
}

// Counts whole steps from labelAnchor instead of using the index, so labels stay on the same
// moments when samples are added or dropped at the front.
bool EphemerisChartQml::isLabelled(int sample) const
{
    if (sample < 0 || sample >= dates.size() || stepSeconds <= 0 || !labelAnchor.isValid())
        return false;
    const qint64 steps = labelAnchor.secsTo(dates.at(sample)) / stepSeconds;
    const int every = samplesPerLabel(labelStep);
    // Samples before the anchor give negative steps, and % keeps the sign. With 24 samples per
    // label, -3 becomes 21 and gets no label, while -24 becomes 0 and gets one.
    return (steps % every + every) % every == 0;
}

QList<int> EphemerisChartQml::labelledSamples() const
{
    QList<int> labelled;
    for (int i = 0; i < dates.size(); ++i) {
        if (isLabelled(i))
            labelled.append(i);
    }
    return labelled;
}

// Starts a fill at displayStart with the present width and step. Called through restartFill, which
// makes sure that no old worker is left.
void EphemerisChartQml::defaultData(int)
{
    setIsPrecise(stepPx <= 1 || labelStep == 5);
    settings = mediator->astroSettings(QString());
    // Must match the same reduction in updateData, which compares its settings with these to tell
    // whether anything changed.
    if (labelStep > 2) {
        settings.moon = false;
        settings.lilith = false;
    }
    timer->stop();
    series.clear();
    dates.clear();
    // Goes into the curve cache's layout, so the curves of an earlier fill differ from the new
    // ones even if dates and scale are the same.
    ++fillGeneration;
    fillActive = true;
    lineDraw = Forwards;
    dragX = dragY = scroll = firstVisible = lastVisible = 0;
    // Has to come before firstDate is taken, as it may put displayStart at another offset.
    takePlaceOffset();
    stepSeconds = stepSecondsOf(labelStep);
    // Rounded up so that the last sample reaches the right edge. With width 1000, margin 84 and
    // stepPx 21, 748 / 21 gives 36, and sample 36 stands 756 px from the left edge of the graph.
    const int count = stepPx > 0 ? int(std::ceil((chartWidth - 3 * margin) / stepPx)) : 0;
    if (count <= 0 || stepSeconds <= 0) {
        // Nothing fits (or no step): an empty graph, ready for the next change.
        m_isMove = true;
        update();
        return;
    }
    firstDate = displayStart;
    labelAnchor = firstDate;
    lastDate = firstDate.addSecs(qint64(count) * stepSeconds);
    setDateTimeEnd(lastDate);
    sampleCount = count;
    scroll = 0;
    nextDate = firstDate;
    request();
}

void EphemerisChartQml::setActive(bool value)
{
    if (value == m_active)
        return;
    m_active = value;
    // Going inactive in mid-fill sets newestRequest to 0, which makes addNewData ignore what still
    // arrives. Coming back asks again from nextDate, so the fill goes on without a gap or a double
    // sample.
    if (!m_active && runner && newestRequest != 0 && !m_isMove) {
        // The samples still on their way are dropped; nextDate is the first of them.
        newestRequest = 0;
        waiting = true;
    }
    if (m_active && waiting) {
        waiting = false;
        request();
    }
    emit activeChanged();
}

void EphemerisChartQml::endFill()
{
    m_isMove = true;
    // The worker's run may reach past the end of the range; with no request current, addNewData
    // drops those samples.
    newestRequest = 0;
    runLeft = 0;
}

// Asks the worker for the run that begins at nextDate. The worker is made at the first request and
// kept for the later ones, so offset, place and settings are handed over each time. While the item
// is inactive, the request is only noted for setActive.
void EphemerisChartQml::request()
{
    if (!m_active) {
        waiting = true;
        return;
    }
    if (!runner && !worker) {
        worker = new CalculateEphemerisChart;
        runner = new ThreadCreate(worker);
        runner->deliver(&CalculateEphemerisChart::result, this, &EphemerisChartQml::addNewData);
    } else if (!worker) {
        return;
    }
    worker->setLocalData(local);
    worker->setUtc(m_utc);
    worker->setAstroSettings(settings);
    worker->setDateTime(nextDate);
    runLeft = lineDraw == None ? 1 : runSamples;
    worker->setRun(runLeft, lineDraw == Backwards ? -qint64(stepSeconds) : qint64(stepSeconds));
    newestRequest = runner->start();
}

// Takes one sample for all points. It goes to the end or the front by its date, and a date equal
// to the first or last or between them adds nothing. The parameter hides the method request, hence
// this->request() below.
void EphemerisChartQml::addNewData(QMap<int, EphemerisItem> map, QDateTime date, quint64 request)
{
    // A result posted before its fill was abandoned.
    if (request != newestRequest)
        return;
    if (!fillActive) {
        restartFill();
        return;
    }
    m_isMove = false;
    if (dates.isEmpty()) {
        for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
            EphemerisList line;
            line.id = it.key();
            line.items.append(it.value());
            series.append(line);
        }
        dates.append(date);
    } else if (date > dates.last()) {
        for (EphemerisList &line : series)
            line.items.append(map.value(line.id));
        dates.append(date);
        setDateTimeEnd(date);
    } else if (date < dates.first()) {
        for (EphemerisList &line : series)
            line.items.prepend(map.value(line.id));
        dates.prepend(date);
        // The old samples' indices have just grown by one; taking one stepPx off scroll keeps them
        // where they were on the screen.
        scroll -= stepPx;
        setDateTimeStart(date);
    }
    update();

    // The worker's run goes on by itself; the next run is asked for once this one is in.
    --runLeft;
    if (lineDraw == Forwards) {
        date = date.addSecs(stepSeconds);
        // Compares calendar days, not moments: with steps shorter than a day, the fill goes on
        // through the whole day of lastDate.
        if (date.date() > lastDate.date()) {
            endFill();
        } else {
            // Kept up to date within a run too, so that setActive can resume at the first missing
            // sample.
            nextDate = date;
            if (runLeft <= 0)
                this->request();
        }
    } else if (lineDraw == Backwards) {
        date = date.addSecs(-stepSeconds);
        if (date.date() < firstDate.date()) {
            endFill();
        } else {
            nextDate = date;
            if (runLeft <= 0)
                this->request();
        }
    } else {
        endFill();
    }
}

void EphemerisChartQml::updateData(PersonalData, PersonalData localData, PersonalData, TypeUpdate type)
{
    if (type != UpdateAll)
        return;
    AstroSettings chartSettings = mediator->astroSettings(QString());
    if (labelStep > 2) {
        chartSettings.moon = false;
        chartSettings.lilith = false;
    }
    // Nothing that the samples depend on has changed, so the dates and the picture are refreshed
    // without computing again.
    if (localData == local && chartSettings == settings) {
        setDateTimeStart(displayStart);
        setDateTimeEnd(displayEnd);
        update();
        return;
    }
    local = localData;
    settings = chartSettings;
    hasData = true;
    // A running fill is not stopped here; its next sample finds fillActive false and restarts with
    // the new data.
    if (m_isMove)
        startCalculate(Forwards);
    else
        fillActive = false;
}

void EphemerisChartQml::itemChange(ItemChange change, const ItemChangeData &value)
{
    ShownPaintedItem::itemChange(change, value);
    // A page left behind keeps its series, not their pixels: coming back draws the curves once.
    if (change == ItemVisibleHasChanged && !value.boolValue)
        curves.release();
}

void EphemerisChartQml::geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry)
{
    QQuickPaintedItem::geometryChanged(newGeometry, oldGeometry);
    chartHeight = float(newGeometry.height());
    const float newWidth = float(newGeometry.width());
    // A new height changes only the vertical scale, which painting works out anew; the number of
    // samples depends on the width.
    if (qFuzzyCompare(newWidth, chartWidth))
        return;
    chartWidth = newWidth;
    // A new width needs a new fill, once the user stopped resizing; so does the first width
    // after data came while the item had none.
    if (stepSeconds != 0 || hasData) {
        m_isMove = false;
        emit startTimer(widthSettleMs);
    }
}

float EphemerisChartQml::sampleXOf(int j, float x0) const
{
    return j * stepPx + 2 * margin + x0;
}

// Visits the samples in the order in which the last fill or drag added them, from the end when
// lineDraw is Backwards. visit gets the index into dates and the x.
template<typename Visit> void EphemerisChartQml::visitSamples(float x0, Visit visit)
{
    const int n = dates.size();
    for (int i = 0; i < n; ++i) {
        const int c = lineDraw == Backwards ? n - 1 - i : i;
        visit(c, sampleXOf(c, x0));
    }
}

// Besides drawing, finds the visible range: displayStart and displayEnd set here are where a
// refill starts and how far mouseReleaseEvent has to extend the data. A remainder is the distance
// in pixels from the graph's edge to the sample, not negative on the left and not positive on the
// right.
void EphemerisChartQml::drawDateAxis(QPainter *painter, float x0)
{
    visitSamples(x0, [&](int c, float x) {
        if (!insideGraphX(x))
            return;
        if (x < 2 * margin + stepPx) {
            setDateTimeStart(dates.at(c));
            firstVisible = c;
            leftRemainder = x - 2 * margin;
        }
        if (x > (chartWidth - margin) - spacing) {
            setDateTimeEnd(dates.at(c));
            lastVisible = c;
            rightRemainder = x - (chartWidth - margin);
        }
        if (isLabelled(c))
            drawDateLabel(painter, c, QPointF(x, chartHeight - 1.25 * margin), QPointF(x, chartHeight - 1.25 * margin + 10));
    });
}

void EphemerisChartQml::drawGrid(QPainter *painter, float x0)
{
    painter->setOpacity(0.5);
    painter->setPen(QPen(QColor(QStringLiteral("#333333")), 1));
    visitSamples(x0, [&](int c, float x) {
        if (insideGraphX(x) && isLabelled(c))
            painter->drawLine(QPointF(x, 0.25 * margin), QPointF(x, chartHeight - 1.25 * margin));
    });
    drawDegreeLines(painter);
    painter->setOpacity(1);
}

void EphemerisChartQml::paint(QPainter *painter)
{
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    if (chartWidth - 3 * margin <= 0 || chartHeight - 1.5 * margin <= 0)
        return;
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frameColor, 1));
    const float x0 = dragX + scroll;
    drawGrid(painter, x0);
    drawCachedCurves(painter);
    drawFrame(painter);
    drawDateAxis(painter, x0);
    drawDegreeAxis(painter, dragY);
    drawGlyphs(painter);
    const QRect graph(int(2 * margin), int(0.25 * margin), int(chartWidth - 3 * margin), int(chartHeight - 1.5 * margin));
    // Told to QML only when the whole-pixel rectangle changes, and queued because painting may run
    // on another thread.
    if (graph != m_rectGraph) {
        m_rectGraph = graph;
        QMetaObject::invokeMethod(this, "rectGraphChanged", Qt::QueuedConnection);
    }
}

QVariantList EphemerisChartQml::linePoints(int i) const
{
    QVariantList points;
    if (i < 0 || i >= series.size())
        return points;
    const float x0 = scroll + dragX;
    const QList<EphemerisItem> &items = series.at(i).items;
    const int n = std::min(items.size(), dates.size());
    points.reserve(n);
    // Includes a drag under way, so the points lie where the curves are at this moment.
    for (int j = 0; j < n; ++j)
        points.append(QPointF(sampleXOf(j, x0), yOf(items.at(j).longitude, dragY)));
    return points;
}

void EphemerisChartQml::drawCachedCurves(QPainter *painter)
{
    if (verticalScale() <= 0)
        return;
    EphemerisCurveCache::Layout layout;
    layout.pixelRatio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    layout.graph = graphArea();
    layout.scroll = scroll;
    layout.shiftY = dragY;
    layout.scaleStart = scaleStart;
    layout.scaleEnd = scaleEnd;
    layout.stepPx = stepPx;
    layout.firstSample = dates.isEmpty() ? QDateTime() : dates.first();
    layout.generation = fillGeneration;
    // Without dragX, which is left out of the layout as well: a sideways drag keeps the layout the
    // same and merely shifts the curves in paint below.
    const float x0 = float(scroll);
    curves.update(layout, series, dates.size(), [&](int curve, int sample) {
        return QPointF(sampleXOf(sample, x0), yOf(series.at(curve).items.at(sample).longitude, dragY));
    });
    // A drag under way moves the curves with the mouse; its end places them anew.
    curves.paint(painter, dragX);
}

void EphemerisChartQml::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    if (!m_isMove)
        return;
    scaleStart = angleStart;
    scaleEnd = angleEnd;
    // Stays None unless the release needs new samples; trim then leaves the series alone.
    lineDraw = None;
    pressX = event->localPos().x();
    pressY = event->localPos().y();
}

void EphemerisChartQml::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_isMove)
        return;
    dragX = int(event->localPos().x() - pressX);
    const float e = verticalScale();
    if (e > 0) {
        dragY = int(event->localPos().y() - pressY);
        int shift = 0;
        if (dragY > 0) {
            // The limit keeps the top of the scale at 360 or below. With scaleEnd 300 and 2 px per
            // degree, dragY stops at 120; a dragY of 45 is 22.5 degrees, and ceil moves the scale
            // by 23. Downwards, floor rounds away from zero as well, and the scale stops at 0.
            dragY = std::min(dragY, int((360 - scaleEnd) * e));
            shift = int(std::ceil(dragY / e));
        } else {
            dragY = std::max(dragY, int(-scaleStart * e));
            shift = int(std::floor(dragY / e));
        }
        setAngleStart(scaleStart + shift);
        setAngleEnd(scaleEnd + shift);
    }
    update();
}

void EphemerisChartQml::mouseReleaseEvent(QMouseEvent *)
{
    if (!m_isMove)
        return;
    // The drag becomes part of scroll, and dragX is cleared at the end, so their sum, and with it
    // the picture, does not jump.
    scroll += dragX;
    const bool preciseMode = stepPx == 1 && labelStep != 5;
    if (stepPx > 0 && stepSeconds > 0) {
        if (dragX < 0) {
            // Steps uncovered by the drag, plus one to spare: 50 px to the left at 21 px per step
            // gives 3 + 1 = 4. Data is asked for only when the visible end plus these steps lies
            // beyond lastDate.
            const int k = int(std::ceil(double(-dragX) / stepPx) + 1);
            const QDateTime target = displayEnd.addSecs(qint64(k) * stepSeconds);
            if (lastDate < target) {
                const QDateTime old = lastDate;
                lastDate = target;
                lineDraw = Forwards;
                m_isMove = false;
                // One sample per pixel is given up once a drag leaves the computed range: the
                // graph is filled anew at normal spacing instead of extended. Kind 5 has one pixel
                // per sample anyway and is extended.
                if (preciseMode) {
                    stepPx = spacing;
                    startCalculate(Forwards);
                } else {
                    nextDate = old.addSecs(stepSeconds);
                    request();
                }
            }
        } else {
            const int k = int(std::ceil(double(dragX) / stepPx) + 1);
            const QDateTime target = displayStart.addSecs(-qint64(k) * stepSeconds);
            if (target < firstDate) {
                const QDateTime old = firstDate;
                firstDate = target;
                lineDraw = Backwards;
                m_isMove = false;
                if (preciseMode) {
                    stepPx = spacing;
                    startCalculate(Backwards);
                } else {
                    nextDate = old.addSecs(-stepSeconds);
                    request();
                }
            }
        }
    }
    trim();
    dragX = 0;
    update();
}

// Drops samples at the end away from the drag, so that long dragging does not pile them up. It
// runs on release, before the newly requested samples arrive, so the series may exceed the maximum
// until a later release.
void EphemerisChartQml::trim()
{
    if (lineDraw == None || stepPx <= 0)
        return;
    const int maximum = int(chartWidth / stepPx * keptWidths);
    while (dates.size() > maximum && !dates.isEmpty()) {
        if (lineDraw == Backwards) {
            dates.removeLast();
            for (EphemerisList &line : series)
                if (!line.items.isEmpty())
                    line.items.removeLast();
            // lastDate must follow the samples that are left; otherwise a later drag to the left
            // would take the dropped ones for present and not ask for them.
            lastDate = dates.isEmpty() ? lastDate : dates.last();
        } else {
            dates.removeFirst();
            for (EphemerisList &line : series)
                if (!line.items.isEmpty())
                    line.items.removeFirst();
            // Each remaining sample's index falls by one, so scroll makes up one stepPx and the
            // curves stay in place.
            scroll += stepPx;
            if (!dates.isEmpty())
                firstDate = dates.first();
            // The old indices may lie beyond the shortened list; the next drawDateAxis finds the
            // exact ones.
            firstVisible = 0;
            lastVisible = std::max(0, int(dates.size()) - 1);
        }
    }
}

void EphemerisChartQml::wheelEvent(QWheelEvent *event)
{
    event->accept();
    if (!m_isMove)
        return;
    const int d = qRound(event->angleDelta().y() / 8.0);
    int kind = labelStep;
    if (d < 0 && labelStep < 5) {
        kind = labelStep + 1;
    } else if (d > 0 && labelStep > 0 && stepPx > 0) {
        // The sample under the mouse stays near the mouse at the finer step.
        const int k = int(event->position().x() - 2 * margin) / stepPx;
        const QDateTime anchor = firstDate.addSecs(qint64(k) * stepSeconds);
        const qint64 finer = stepSecondsOf(labelStep - 1);
        // The new start lies k / 2 finer steps before the sample under the mouse, the half cut to
        // a whole number: k = 10 gives 5 steps, k = 7 gives 3. It must be set before setTypeStep,
        // whose refill begins at displayStart.
        setDateTimeStart(anchor.addSecs(qint64(-k / 2) * finer));
        kind = labelStep - 1;
    } else {
        return;
    }
    setTypeStep(kind);
    m_isMove = false;
}
