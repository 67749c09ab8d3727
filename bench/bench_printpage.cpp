#include "AppSettings.h"
#include "BenchmarkMain.h"
#include "CREPageItem.h"
#include "ChartInputs.h"
#include "DefaultLayouts.h"
#include "GlobalOptions.h"
#include "LayoutCache.h"
#include "LayoutRenderer.h"
#include "Mediator.h"
#include "PreviewPainter.h"
#include "PrintLayouts.h"
#include "PrintView.h"
#include "ReportChartData.h"
#include "ReportFolder.h"
#include "ReportItemType.h"
#include "ReportPdf.h"

#include <benchmark/benchmark.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <iterator>

#include <time.h>

// The print page with the shipped natal report: after the user changed the birth time, the
// report is rendered with the new data (every chart item calculating) and the preview drawn at
// a window's size; the part of it left on the GUI thread; and the same render written as PDF.
namespace {

const PersonalData local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);

ReportChartData dataWithBirthTime(PersonalData &person)
{
    person.time = person.time.addSecs(60);
    ReportChartData data;
    data.setAppPersonalData(person);
    data.setAppLocalData(local);
    data.setAppAstroSettings(ChartInputs::everyPoint());
    data.setAppDateTime(QDateTime(local.date, local.time, Qt::OffsetFromUTC, 3600));
    return data;
}

QString natalLayout()
{
    return DefaultLayouts::folder() + QStringLiteral("/Natal.qkl");
}

const char *const shippedLayouts[] = {"Natal", "Synastry", "Transits", "Map", "Ephemeris"};

// The longest stretch the GUI thread spends away from its event loop while it runs: a precise
// 2 ms timer's longest gap between two beats, less the interval.
class Heartbeat
{
public:
    static constexpr int interval = 2;

    Heartbeat()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(interval);
        QObject::connect(&timer, &QTimer::timeout, [this] { beat(); });
        clock.start();
        last = clock.nsecsElapsed();
        timer.start();
    }

    double longestMs()
    {
        beat();
        return std::max(0.0, longest / 1e6 - interval);
    }
    // The GUI thread's processor time within that longest stretch: on a loaded machine the rest
    // of it is spent waiting for a core, not working.
    double longestCpuMs() const { return longestCpu / 1e6; }

private:
    static qint64 threadCpuNs()
    {
        timespec now{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
        return qint64(now.tv_sec) * 1000000000 + now.tv_nsec;
    }

    void beat()
    {
        const qint64 now = clock.nsecsElapsed();
        const qint64 cpu = threadCpuNs();
        if (now - last > longest) {
            longest = now - last;
            longestCpu = cpu - lastCpu;
        }
        last = now;
        lastCpu = cpu;
    }

    QTimer timer;
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0;
    qint64 lastCpu = threadCpuNs();
    qint64 longestCpu = 0;
};

} // namespace

static void BM_natalReportDataChangeToPreview(benchmark::State &state)
{
    QTemporaryDir cache;
    PersonalData person = ChartInputs::record(QStringLiteral("Bench"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    QImage preview(900, 700, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        ReportChartData data = dataWithBirthTime(person);
        const LayoutRenderer::Result result = LayoutRenderer::render(natalLayout(), &data, cache.path() + '/');
        if (!result.rendered) {
            state.SkipWithError(qPrintable(result.error));
            break;
        }
        preview.fill(Qt::gray);
        QPainter painter(&preview);
        PreviewPainter::paint(&painter, LayoutCache::pages(cache.path() + '/', natalLayout()), QRectF(0, 0, 900, 700), 1.0);
    }
}
BENCHMARK(BM_natalReportDataChangeToPreview)->Unit(benchmark::kMillisecond)->UseRealTime();

// What of the same render the print page keeps on the GUI thread: the pages recorded by their
// items; the cache files and the preview's image are made on workers.
static void BM_natalReportGuiThreadPart(benchmark::State &state)
{
    PersonalData person = ChartInputs::record(QStringLiteral("Bench"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    for (auto _ : state) {
        ReportChartData data = dataWithBirthTime(person);
        const LayoutRenderer::Result result = LayoutRenderer::record(natalLayout(), &data);
        if (!result.rendered) {
            state.SkipWithError(qPrintable(result.error));
            break;
        }
    }
}
BENCHMARK(BM_natalReportGuiThreadPart)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each shipped layout rendered as the print page renders it: the longest time the GUI thread
// went without turning its event loop (counter stall_ms, the worst of the iterations; stall_cpu_ms
// the thread's processor time within it). Over
// 100 ms the window visibly stalls.
// Records a layout once per iteration for the data made by makeData and reports the longest
// stretch the GUI thread spent away from its event loop (stall_ms).
template<typename MakeData>
void measureRecordStall(benchmark::State &state, const QString &layout, MakeData makeData)
{
    double worst = 0;
    double worstCpu = 0;
    for (auto _ : state) {
        ReportChartData data = makeData();
        Heartbeat heartbeat;
        const LayoutRenderer::Result result = LayoutRenderer::record(layout, &data);
        if (heartbeat.longestMs() > worst) {
            worst = heartbeat.longestMs();
            worstCpu = heartbeat.longestCpuMs();
        }
        if (!result.rendered) {
            state.SkipWithError(qPrintable(result.error));
            break;
        }
    }
    state.counters["stall_ms"] = worst;
    state.counters["stall_cpu_ms"] = worstCpu;
}

static void BM_shippedLayoutLongestStall(benchmark::State &state)
{
    const QString layout = DefaultLayouts::folder() + '/' + QLatin1String(shippedLayouts[state.range(0)]) + ".qkl";
    state.SetLabel(shippedLayouts[state.range(0)]);
    PersonalData person = ChartInputs::record(QStringLiteral("Bench"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    measureRecordStall(state, layout, [&] {
        ReportChartData data = dataWithBirthTime(person);
        data.setAppPartners({ChartInputs::record(QStringLiteral("Partner"), {1982, 9, 3}, {6, 15}, -5.0f, 40.71, -74.0)}, 0);
        return data;
    });
}
BENCHMARK(BM_shippedLayoutLongestStall)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_natalReportToPdf(benchmark::State &state)
{
    QTemporaryDir folder;
    PersonalData person = ChartInputs::record(QStringLiteral("Bench"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    for (auto _ : state) {
        ReportChartData data = dataWithBirthTime(person);
        const LayoutRenderer::Result result = LayoutRenderer::render(natalLayout(), &data, folder.path() + '/');
        QString error;
        if (!result.rendered || !ReportPdf::write(folder.filePath(QStringLiteral("natal.pdf")), result.pages, &error)) {
            state.SkipWithError(qPrintable(result.error + error));
            break;
        }
    }
}
BENCHMARK(BM_natalReportToPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The extreme layouts: a period table over 80 years, a graph of 20,000 points. Counter stall_ms:
// the longest time the GUI thread went without turning its event loop while the print page
// records the layout (its chart items calculate on workers), and, for the PDF, while the
// recorded pages are written as the print page writes them (on a worker, the GUI thread
// waiting in an event loop) and as they were written before (on the GUI thread itself).
namespace {

QString extremeLayout(const QTemporaryDir &folder, int which)
{
    const QString path = folder.filePath(which == 0 ? QStringLiteral("periods80.qkl") : QStringLiteral("graph20k.qkl"));
    const bool written = which == 0
        ? PrintLayouts::writeItem(path, ItemPeriodTable, QStringLiteral("Aspect Period Table"),
                                  [](ReportChartData &, CREPageItem *item) {
                                      item->dateProperties[PropertyDateStart] = QDate(1950, 1, 1);
                                      item->dateProperties[PropertyDateEnd] = QDate(2029, 12, 31);
                                  })
        : PrintLayouts::writeItem(path, ItemGraph, QStringLiteral("Graph"), [](ReportChartData &, CREPageItem *item) {
              item->intProperties[PropertyStep] = 0;
              item->pointsProperties[PropertyPoints] = 20000;
              item->dateTimeProperties[PropertyStartDate] = QDateTime(QDate(2020, 1, 1), QTime(0, 0), Qt::UTC);
          });
    return written ? path : QString();
}

const char *const extremeNames[] = {"80-year period table", "20,000-point graph"};

} // namespace

static void BM_extremeLayoutRecordStall(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString layout = extremeLayout(folder, int(state.range(0)));
    state.SetLabel(extremeNames[state.range(0)]);
    PersonalData person = ChartInputs::record(QStringLiteral("Bench"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    measureRecordStall(state, layout, [&] { return dataWithBirthTime(person); });
}
BENCHMARK(BM_extremeLayoutRecordStall)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

// range(0): the layout; range(1): 1 written as the print page writes it, 0 on the GUI thread.
static void BM_extremeLayoutPdfStall(benchmark::State &state)
{
    QTemporaryDir folder;
    const QString layout = extremeLayout(folder, int(state.range(0)));
    const bool offThread = state.range(1) == 1;
    state.SetLabel(QStringLiteral("%1, %2")
                       .arg(QLatin1String(extremeNames[state.range(0)]),
                            offThread ? QStringLiteral("written on a worker") : QStringLiteral("written on the GUI thread"))
                       .toStdString());
    PersonalData person = ChartInputs::record(QStringLiteral("Bench"), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    ReportChartData data = dataWithBirthTime(person);
    const LayoutRenderer::Result recorded = LayoutRenderer::record(layout, &data);
    if (!recorded.rendered) {
        state.SkipWithError(qPrintable(recorded.error));
        return;
    }
    const QString target = folder.filePath(QStringLiteral("extreme.pdf"));
    double worst = 0;
    for (auto _ : state) {
        Heartbeat heartbeat;
        QString error;
        const bool written = offThread ? ReportPdf::writeOffThread(target, recorded.pages, &error)
                                       : ReportPdf::write(target, recorded.pages, &error);
        worst = std::max(worst, heartbeat.longestMs());
        if (!written) {
            state.SkipWithError(qPrintable(error));
            break;
        }
    }
    state.counters["stall_ms"] = worst;
}
BENCHMARK(BM_extremeLayoutPdfStall)
    ->ArgsProduct({{0, 1}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(3);

// The print page refreshing an extreme layout as the user's Refresh does: the layout rendered
// with fresh data, the pages kept and written to the cache, the preview drawn; the render of the
// iteration before is dropped on the way. Counter stall_ms: the longest time the GUI thread went
// without turning its event loop from the click until the preview and the cache files are done.
// The page runs in a throw-away home (its settings, reports folder and cache).
static void BM_extremeLayoutPrintPageRefreshStall(benchmark::State &state)
{
    QTemporaryDir home;
    const QByteArray names[] = {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"};
    QList<QByteArray> kept;
    for (const QByteArray &name : names) {
        kept << qgetenv(name.constData());
        qputenv(name.constData(), (home.path() + '/' + QLatin1String(name)).toLocal8Bit());
    }
    state.SetLabel(extremeNames[state.range(0)]);
    {
        QTemporaryDir folder;
        const QString made = extremeLayout(folder, int(state.range(0)));
        QDir().mkpath(ReportFolder::path());
        const QString layout = ReportFolder::path() + QStringLiteral("/extreme.qkl");
        if (made.isEmpty() || !QFile::copy(made, layout)) {
            state.SkipWithError("the layout could not be written");
            return;
        }
        // The reports folder holds only this layout: no shipped ones are installed.
        AppSettings *settings = AppSettings::instance();
        AppSettings::setLastVersionWhereCopyDefaultChart(*settings, GlobalOptions::versionProgram());
        AppSettings::release();
        // The main window's chart settings, as the other extreme measures have them.
        Mediator *mediator = Mediator::instance();
        mediator->setAstroSettings(ChartInputs::everyPoint());
        PrintView page;
        page.setSize(QSizeF(900, 700));
        double worst = 0;
        double worstCpu = 0;
        for (auto _ : state) {
            Heartbeat heartbeat;
            page.refresh();
            QElapsedTimer waited;
            waited.start();
            while ((page.isBusy() || page.isPreviewPending() || page.previewPages().isEmpty()) && waited.elapsed() < 60000) {
                QEventLoop pause;
                QTimer::singleShot(10, &pause, &QEventLoop::quit);
                pause.exec();
            }
            if (heartbeat.longestMs() > worst) {
                worst = heartbeat.longestMs();
                worstCpu = heartbeat.longestCpuMs();
            }
            if (page.previewPages().isEmpty()) {
                state.SkipWithError("the render was not cached");
                break;
            }
        }
        state.counters["stall_ms"] = worst;
        state.counters["stall_cpu_ms"] = worstCpu;
        Mediator::release();
    }
    for (int i = 0; i < int(std::size(names)); ++i)
        qputenv(names[i].constData(), kept.at(i));
}
BENCHMARK(BM_extremeLayoutPrintPageRefreshStall)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(argc, argv);
}
