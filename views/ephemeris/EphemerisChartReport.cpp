/*
 * Holds the series of a printed graphic ephemeris and paints it through the drawing methods
 * inherited from EphemerisChart. The constructor puts in a sample line; setReportData() empties it
 * and starts a worker, whose answer comes back through result(), while setResultData() takes
 * finished data directly. Both ways end in takeData(), which replaces series and dates together
 * and then has relayout() derive the visible range that paint() relies on.
 */
#include "EphemerisChartReport.h"

#include "CalculateEphemerisTable.h"
#include "FormatDateTime.h"
#include "ThreadCreate.h"

#include <QPainter>

#include <algorithm>

namespace {
constexpr int sampleDays = 31;
constexpr double sampleRise = 10.0;
} // namespace

EphemerisChartReport::EphemerisChartReport(QObject *parent)
    : QObject(parent)
{
    // A report always labels its dates by day, whatever the step of its series.
    labelStep = 1;
    // The sample's days follow today's UTC date, so they read alike in any computer zone.
    const QDateTime midnight(QDateTime::currentDateTimeUtc().date(), QTime(0, 0), Qt::UTC);
    EphemerisList sun;
    sun.id = 0;
    for (int day = 1; day <= sampleDays; ++day) {
        dates.append(midnight.addDays(day));
        EphemerisItem item;
        // Runs from 0 degrees on the first day to (31 - 1) * 10 = 300 on the last, so the line
        // never wraps past 360.
        item.longitude = (day - 1) * sampleRise;
        sun.items.append(item);
    }
    series.append(sun);
    // Virtual, but during construction this class's own version runs, not a subclass's override.
    relayout();
}

EphemerisChartReport::~EphemerisChartReport()
{
    // Only raises the shared flag; it does not wait for the worker.
    if (runningCancellation)
        *runningCancellation = true;
}

QString EphemerisChartReport::dateLabel(int index) const
{
    // An index out of range gives an invalid date here instead of an out-of-bounds access.
    return formatDateTime(dates.value(index), DateOnly);
}

void EphemerisChartReport::setPrintSize(double w, double h)
{
    chartWidth = float(w);
    chartHeight = float(h);
    relayout();
}

void EphemerisChartReport::setBackgroundColor(const QString &name)
{
    backgroundColor.setNamedColor(name);
}

void EphemerisChartReport::setReportData(const PersonalData &personalData, const PersonalData &localData,
                                         const AstroSettings &chartSettings, const QDateTime &first,
                                         const int &typeStep, const int &steps, const float &hours)
{
    personal = personalData;
    local = localData;
    settings = chartSettings;
    start = first;
    seriesStep = typeStep;
    count = steps;
    utc = hours;
    // Changes this object's copy only, so reportSettings() returns the reduced settings.
    if (seriesStep > 2) {
        settings.moon = false;
        settings.lilith = false;
    }
    // The sample line is no data: from here on only a result is drawn.
    series.clear();
    dates.clear();
    relayout();

    // Must come before the pointer is overwritten below, or the older run could no longer be told
    // to stop.
    if (runningCancellation)
        *runningCancellation = true;
    auto *worker = new CalculateEphemerisTable;
    runningCancellation = worker->cancellation();
    auto *runner = new ThreadCreate(worker);
    runner->deliver(&CalculateEphemerisTable::result, this, &EphemerisChartReport::result);
    worker->setPersonalData(personal);
    worker->setLocalData(local);
    worker->setAstroSettings(settings);
    worker->setParameters(start, seriesStep, count, utc);
    newestRequest = runner->start();
}

void EphemerisChartReport::result(QList<EphemerisList> listDataChart, QList<QDateTime> listDate, quint64 request)
{
    if (request != newestRequest)
        return;
    // The run is over; a later request or the destructor then finds no flag to raise.
    runningCancellation.reset();
    takeData(listDataChart, listDate);
    emit calcFinish();
}

void EphemerisChartReport::setResultData(const QList<EphemerisList> &list, const QList<QDateTime> &moments)
{
    takeData(list, moments);
}

void EphemerisChartReport::takeData(const QList<EphemerisList> &list, const QList<QDateTime> &moments)
{
    series = list;
    dates = moments;
    relayout();
}

void EphemerisChartReport::relayout()
{
    firstVisible = 0;
    // 31 dates give 30; with none the result is 0, not -1.
    lastVisible = std::max(0, int(dates.size()) - 1);
    sampleCount = dates.size();
    spacing = int(1.5 * pixelSize);
}

void EphemerisChartReport::paint(QPainter *painter)
{
    if (chartWidth - 3 * margin <= 0 || chartHeight - 1.5 * margin <= 0)
        return;
    painter->save();
    painter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(frameColor, 1));
    // Grid, curves and date axis share this origin, which keeps labels, lines and samples aligned.
    const float x0 = dragX + scroll;
    drawGrid(painter, x0);
    drawCurves(painter, x0, dragY);
    drawFrame(painter);
    drawDateAxis(painter, x0);
    drawDegreeAxis(painter, dragY);
    drawGlyphs(painter);
    painter->restore();
}
