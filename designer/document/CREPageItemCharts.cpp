// The chart items of a report page: each borrows the view that shows the same object in the main
// window, built off-screen with its print constructor, and lets it paint onto the page painter.
// In the designer (designMode) the views paint their sample content and nothing is calculated.
// Outside it each view calculates on its worker thread while the item waits in a nested event
// loop (ChartItemWait); a view that does not report in time leaves a frame with a short note,
// never its sample, and nothing of it is cached. Finished results of the ephemeris, Moon and
// aspect-period kinds are cached in the data source under keys made of all their inputs.
#include "CREPageItem.h"

#include "ChartItemCacheKey.h"
#include "AspectGrid.h"
#include "AspectPeriodTableWithHeaders.h"
#include "ChartItemDrawing.h"
#include "ChartItemWait.h"
#include "CivilTime.h"
#include "EphemerisChartReport.h"
#include "EphemerisTable.h"
#include "GlobalEnums.h"
#include "NatalChart.h"
#include "ProjectionOnMap.h"
#include "ReportChartData.h"
#include "ReportItemType.h"
#include "TableAspectInfo.h"
#include "TableMoonInfo.h"
#include "TablePlanetInfoFull.h"

#include <QDataStream>
#include <QPainter>

#include <cmath>
#include <memory>
#include <optional>

namespace {
// How long an item waits for its view's result, in milliseconds.
constexpr int defaultLimit = 3000;
constexpr int planetTableLimit = 5000;
constexpr int graphLimit = 7000;
// The period search over a long range takes a while; a worker that never reports still ends the wait.
constexpr int periodTableLimit = 30000;

const QColor noDataGrey(120, 120, 120);

// The day dated items fall back on when the report has no moment either.
const QDate fallbackDate(2000, 1, 1);

// The first day of the month of the report's moment: where a Month, Date Start or Start Date
// property that holds none begins, so that a layout without dates follows the main window.
QDate firstOfReportMonth(const ReportChartData *data)
{
    const QDate day = data ? data->dateTime().date() : QDate();
    return day.isValid() ? QDate(day.year(), day.month(), 1) : fallbackDate;
}

QDate validOr(const QDate &date, const QDate &fallback)
{
    return date.isValid() ? date : fallback;
}

// Paints a view between a save and a restore of the painter, as the views leave it changed. A
// view with calculated data is drawn on a worker while the window goes on answering; the
// designer's samples are recorded once per look and drawn here.
template<typename View>
void paintView(QPainter *painter, View *view, bool calculated)
{
    if (calculated) {
        ChartItemDrawing::drawOffThread(painter, [view](QPainter *onWorker) { view->paint(onWorker); });
        return;
    }
    painter->save();
    view->paint(painter);
    painter->restore();
}

// Gives an ephemeris view the rows cached under the key, or starts its calculation and waits for
// it, caching a complete result. False when the view did not report in time.
template<typename View, typename Start>
bool cachedOrCalculatedRows(ReportChartData *data, const QByteArray &cacheKey, View *view, int limitMs, Start start)
{
    const auto cached = data->ephemerisCache.constFind(cacheKey);
    if (cached != data->ephemerisCache.cend()) {
        view->setResultData(cached->rows, cached->dates);
        return true;
    }
    ChartItemWait wait(view, &View::calcFinish);
    start();
    if (!wait.run(limitMs))
        return false;
    if (!view->ephemerisList().isEmpty() && !view->dateList().isEmpty())
        data->ephemerisCache.insert(cacheKey, {view->ephemerisList(), view->dateList()});
    return true;
}
} // namespace

void CREPageItem::paintChartItem(QPainter *painter)
{
    // Outside the designer a chart without data shows no data, never a sample.
    if (!designMode && !chartData) {
        paintNoData(painter);
        return;
    }
    if (!designMode) {
        if (calculates() && chartData->itemStarted)
            chartData->itemStarted(key);
        paintChartView(painter);
        return;
    }
    // The designer paints the page on every selection, fade step and drag step; building a
    // view for its sample each time would stall the window. The sample is recorded once per
    // look and replayed.
    const QByteArray look = sampleLook();
    if (look != sampleKey) {
        sample = QPicture();
        QPainter recorder(&sample);
        paintChartView(&recorder);
        recorder.end();
        sampleKey = look;
    }
    // A recording replays at the target's resolution over its own; this undoes that scaling.
    const QPaintDevice *device = painter->device();
    painter->save();
    painter->scale(double(sample.logicalDpiX()) / device->logicalDpiX(),
                   double(sample.logicalDpiY()) / device->logicalDpiY());
    sample.play(painter);
    painter->restore();
}

QByteArray CREPageItem::sampleLook() const
{
    QByteArray look;
    QDataStream stream(&look, QIODevice::WriteOnly);
    stream << key << qint32(type) << size << intProperties << dateProperties << dateTimeProperties
           << pointsProperties << paintColor << double(utcOffset);
    // The aspect-period sample shows the aspects of the chart settings.
    if (chartData)
        look += ChartItemCacheKey(type).add(chartData->astroSettings()).bytes();
    return look;
}

void CREPageItem::paintChartView(QPainter *painter)
{
    // The key chooses the painter, not the type number inside the range.
    if (key == QLatin1String("Chart"))
        paintNatalChart(painter);
    else if (key == QLatin1String("Grid"))
        paintAspectGrid(painter);
    else if (key == QLatin1String("Table"))
        paintEphemerisTable(painter);
    else if (key == QLatin1String("Graph"))
        paintEphemerisChart(painter);
    else if (key == QLatin1String("Table Planet Info"))
        paintTablePlanetInfo(painter);
    else if (key == QLatin1String("Table Moon Info"))
        paintTableMoonInfo(painter);
    else if (key == QLatin1String("Table Aspects"))
        paintTableAspects(painter);
    else if (key == QLatin1String("Map"))
        paintMap(painter);
    else if (key == QLatin1String("Aspect Period Table"))
        paintAspectPeriodTable(painter);
}

bool CREPageItem::calculates() const
{
    return !designMode;
}

void CREPageItem::paintNoData(QPainter *painter) const
{
    paintNote(painter, tr("No data"));
}

bool CREPageItem::paintMissingBirthDate(QPainter *painter, bool ofPerson, bool ofPartner) const
{
    // A record without a valid date or offset would be calculated at a moment of its own
    // choosing (the year 1 and the like): the item says what is missing instead.
    const bool personMissing = ofPerson && !chartData->personalData().dateTime().isValid();
    const bool partnerMissing = ofPartner && !chartData->partnerData().dateTime().isValid();
    if (personMissing && partnerMissing)
        paintNote(painter, tr("No birth date of the person and the partner"));
    else if (personMissing)
        paintNote(painter, tr("No birth date of the person"));
    else if (partnerMissing)
        paintNote(painter, tr("No birth date of the partner"));
    return personMissing || partnerMissing;
}

bool CREPageItem::paintMissingBirthDate(QPainter *painter, int natalType) const
{
    const bool person = natalType == GlobalEnums::Personal || natalType == GlobalEnums::PersonalTransit
        || natalType == GlobalEnums::PersonalPartner;
    const bool partner = natalType == GlobalEnums::Partner || natalType == GlobalEnums::PartnerTransit
        || natalType == GlobalEnums::PersonalPartner;
    return paintMissingBirthDate(painter, person, partner);
}

void CREPageItem::paintNote(QPainter *painter, const QString &text) const
{
    painter->save();
    painter->setPen(QPen(noDataGrey, 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(QRectF(0.5, 0.5, size.width() - 1, size.height() - 1));
    QFont note(QStringLiteral("Arial"));
    note.setPixelSize(int(qBound(8.0, std::min(size.width(), size.height()) / 12.0, 24.0)));
    painter->setFont(note);
    painter->drawText(QRectF(0, 0, size.width(), size.height()), Qt::AlignCenter | Qt::TextWordWrap, text);
    painter->restore();
}

void CREPageItem::paintWithoutResult(QPainter *painter) const
{
    ++chartData->itemsWithoutResult;
    paintNoData(painter);
}

bool CREPageItem::followsReportMoment() const
{
    const int natalType = intProperties.value(PropertyNatalType);
    if (key == QLatin1String("#chart_moment") || key == QLatin1String("Table Moon Info"))
        return true;
    if (key == QLatin1String("Chart") || key == QLatin1String("Grid"))
        return natalType == GlobalEnums::Current || natalType == GlobalEnums::PersonalTransit
            || natalType == GlobalEnums::PartnerTransit;
    if (key == QLatin1String("Table"))
        return !dateProperties.value(PropertyMonth).isValid();
    if (key == QLatin1String("Graph"))
        return !dateTimeProperties.value(PropertyStartDate).isValid();
    if (key == QLatin1String("Aspect Period Table"))
        return !dateProperties.value(PropertyDateStart).isValid();
    return false;
}

QDateTime CREPageItem::chartMoment() const
{
    const int natalType = intProperties.value(PropertyNatalType);
    const bool followsReturns = natalType == GlobalEnums::Current || natalType == GlobalEnums::PersonalTransit
        || natalType == GlobalEnums::PartnerTransit;
    // returnMoment gives the report's date for 0 and for an entry the list no longer holds.
    return chartData->returnMoment(followsReturns ? intProperties.value(PropertyPlanetaryReturn) : 0);
}

void CREPageItem::paintNatalChart(QPainter *painter)
{
    auto view = std::make_unique<NatalChart>(true, nullptr);
    view->setPrintWidth(size.width());
    view->setReportOptions(intProperties.value(PropertyStyle), intProperties.value(PropertyAlign),
                           intProperties.value(PropertyNatalType));
    if (calculates()) {
        if (paintMissingBirthDate(painter, intProperties.value(PropertyNatalType)))
            return;
        ChartItemWait wait(view.get(), &NatalChart::dataChanged);
        const PersonalData local = chartData->localData();
        view->setReportData(chartData->personalData(), local, chartData->partnerData(), chartData->astroSettings(),
                            CivilTime::localTime(local, chartMoment()));
        if (!wait.run(defaultLimit)) {
            paintWithoutResult(painter);
            return;
        }
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintAspectGrid(QPainter *painter)
{
    const bool calculate = calculates();
    const int natalType = intProperties.value(PropertyNatalType);
    auto view = std::make_unique<AspectGrid>(calculate, nullptr);
    view->setPrintWidth(size.width());
    if (calculate) {
        if (paintMissingBirthDate(painter, natalType))
            return;
        const PersonalData local = chartData->localData();
        ChartItemWait wait(view.get(), &AspectGrid::calcFinish);
        view->setReportData(chartData->personalData(), local, chartData->partnerData(), chartData->astroSettings(),
                            CivilTime::localTime(local, chartMoment()), natalType);
        if (!wait.run(defaultLimit)) {
            paintWithoutResult(painter);
            return;
        }
    } else {
        view->setTypePlanetPosition(natalType);
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintEphemerisTable(QPainter *painter)
{
    const bool calculate = calculates();
    auto view = std::make_unique<EphemerisTable>(calculate, true, nullptr);
    view->setPrintSize(int(size.width()), int(size.height()));
    if (calculate) {
        const QDate month = validOr(dateProperties.value(PropertyMonth), firstOfReportMonth(chartData));
        const PersonalData personal = chartData->personalData();
        const PersonalData local = chartData->localData();
        const AstroSettings settings = chartData->astroSettings();
        const QByteArray cacheKey = ChartItemCacheKey(ItemTable)
                                        .add(personal)
                                        .add(local)
                                        .add(settings)
                                        .add(QDate(month.year(), month.month(), 1))
                                        .add(double(utcOffset))
                                        .bytes();
        const bool shown = cachedOrCalculatedRows(chartData, cacheKey, view.get(), defaultLimit, [&] {
            view->setReportData(personal, local, settings, month, utcOffset);
        });
        if (!shown) {
            paintWithoutResult(painter);
            return;
        }
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintEphemerisChart(QPainter *painter)
{
    auto view = std::make_unique<EphemerisChartReport>();
    view->setPrintSize(size.width(), size.height());
    view->setBackgroundColor(paintColor.name());
    if (calculates()) {
        const int step = intProperties.value(PropertyStep);
        const int points = pointsProperties.value(PropertyPoints);
        QDateTime start = dateTimeProperties.value(PropertyStartDate);
        if (!start.isValid())
            start = QDateTime(firstOfReportMonth(chartData), QTime(0, 0), Qt::OffsetFromUTC,
                              int(std::lround(utcOffset * 3600.0)));
        const PersonalData personal = chartData->personalData();
        const PersonalData local = chartData->localData();
        const AstroSettings settings = chartData->astroSettings();
        const QByteArray cacheKey = ChartItemCacheKey(ItemGraph)
                                        .add(personal)
                                        .add(local)
                                        .add(settings)
                                        .add(start)
                                        .add(step)
                                        .add(points)
                                        .add(double(utcOffset))
                                        .bytes();
        const bool shown = cachedOrCalculatedRows(chartData, cacheKey, view.get(), graphLimit, [&] {
            view->setReportData(personal, local, settings, start, step, points, utcOffset);
        });
        if (!shown) {
            paintWithoutResult(painter);
            return;
        }
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintTablePlanetInfo(QPainter *painter)
{
    const bool calculate = calculates();
    auto view = std::make_unique<TablePlanetInfoFull>(calculate, true, nullptr);
    view->setPrintSize(float(size.width()), float(size.height()));
    if (calculate) {
        if (paintMissingBirthDate(painter, true, false))
            return;
        ChartItemWait wait(view.get(), &TablePlanetInfo::calcFinish);
        view->setReportData(chartData->personalData(), chartData->localData(), chartData->astroSettings());
        if (!wait.run(planetTableLimit)) {
            paintWithoutResult(painter);
            return;
        }
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintTableMoonInfo(QPainter *painter)
{
    const bool calculate = calculates();
    auto view = std::make_unique<TableMoonInfo>(calculate);
    view->setPrintSize(float(size.width()), float(size.height()));
    if (calculate) {
        if (paintMissingBirthDate(painter, true, false))
            return;
        const PersonalData personal = chartData->personalData();
        // The Moon of the report's moment, at the offset of the report's place then (the
        // place record's own clock is the moment it was saved at).
        PersonalData local = chartData->localData();
        const QDateTime moment = CivilTime::localTime(local, chartData->dateTime());
        if (moment.isValid())
            local.setDateTime(moment);
        const QByteArray cacheKey = ChartItemCacheKey(ItemMoonTable).add(personal).add(local).bytes();
        const auto cached = chartData->moonCache.constFind(cacheKey);
        if (cached != chartData->moonCache.cend()) {
            view->setMoonInfo(*cached);
        } else {
            ChartItemWait wait(view.get(), &TableMoonInfo::calcFinish);
            view->setReportData(personal, local);
            if (!wait.run(defaultLimit)) {
                paintWithoutResult(painter);
                return;
            }
            chartData->moonCache.insert(cacheKey, view->moonInfo());
        }
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintTableAspects(QPainter *painter)
{
    auto view = std::make_unique<TableAspectInfo>();
    view->setPrintSize(int(size.width()), int(size.height()));
    if (calculates()) {
        if (paintMissingBirthDate(painter, true, intProperties.value(PropertyNatalType) == GlobalEnums::PersonalPartner))
            return;
        ChartItemWait wait(view.get(), &TableAspectInfo::calcFinish);
        // The person's aspects, or those between the person and the partner; never the local moment's.
        view->setReportData(chartData->personalData(), chartData->partnerData(), chartData->astroSettings(),
                            intProperties.value(PropertyNatalType));
        if (!wait.run(defaultLimit)) {
            paintWithoutResult(painter);
            return;
        }
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintMap(QPainter *painter)
{
    auto view = std::make_unique<ProjectionOnMap>(true);
    view->setPrintSize(float(size.width()), float(size.height()));
    view->setIndexStyle(intProperties.value(PropertyBackground));
    if (calculates()) {
        // Without a date of its own the map is the person's: the lines of the birth moment.
        QDateTime moment = dateTimeProperties.value(PropertyMapDate);
        if (!moment.isValid()) {
            if (paintMissingBirthDate(painter, true, false))
                return;
            moment = chartData->personalData().dateTime();
        }
        const PersonalData local = chartData->localData();
        ChartItemWait wait(view.get(), &ProjectionOnMap::calcFinish);
        view->setReportData(chartData->personalData(), local, chartData->astroSettings(), CivilTime::localTime(local, moment));
        if (!wait.run(defaultLimit)) {
            paintWithoutResult(painter);
            return;
        }
    }
    paintView(painter, view.get(), calculates());
}

void CREPageItem::paintAspectPeriodTable(QPainter *painter)
{
    auto view = std::make_unique<AspectPeriodTableWithHeaders>();
    view->setPrintSize(float(size.width()), float(size.height()));
    // Without dates of its own the table covers the month of the report's moment.
    const QDate start = validOr(dateProperties.value(PropertyDateStart), firstOfReportMonth(chartData));
    const QDate end = validOr(dateProperties.value(PropertyDateEnd), start.addMonths(1).addDays(-1));
    const AstroSettings settings = chartData ? chartData->astroSettings() : AstroSettings();
    view->setReportPeriod(settings, start, end);
    // "Type": the moving points among themselves (0) or to a natal chart (1); "Type data": that
    // chart the person's (0) or the partner's (1).
    const int periodType = intProperties.value(PropertyPeriodType) == 1 ? 1 : 0;
    const int periodData = intProperties.value(PropertyPeriodData) == 1 ? 1 : 0;
    view->setTypeTable(periodType);
    view->setTypeData(periodData);
    if (calculates()) {
        if (periodType == 1 && paintMissingBirthDate(painter, periodData == 0, periodData == 1))
            return;
        const PersonalData personal = chartData->personalData();
        const PersonalData local = chartData->localData();
        const PersonalData partner = chartData->partnerData();
        const QByteArray cacheKey = ChartItemCacheKey(ItemPeriodTable)
                                        .add(personal)
                                        .add(local)
                                        .add(partner)
                                        .add(settings)
                                        .add(start)
                                        .add(end)
                                        .add(periodType)
                                        .add(periodData)
                                        .bytes();
        const auto cached = chartData->periodCache.constFind(cacheKey);
        if (cached != chartData->periodCache.cend()) {
            view->setResultData(cached->periods, cached->linePositions);
        } else {
            ChartItemWait wait(view.get(), &AspectPeriodTable::stopCalculate);
            view->setReportData(personal, local, partner);
            // Nothing to search (no point or no aspect kind enabled, a range that ends before it
            // starts): the table is painted at once without bars.
            if (view->calculate()) {
                if (!wait.run(periodTableLimit)) {
                    paintWithoutResult(painter);
                    return;
                }
                if (!view->aspectPeriods().isEmpty() && !view->maxLinePosition().isEmpty())
                    chartData->periodCache.insert(cacheKey, {view->aspectPeriods(), view->maxLinePosition()});
            }
        }
    }
    paintView(painter, view.get(), calculates());
}
