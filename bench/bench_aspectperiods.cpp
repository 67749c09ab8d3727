#include "CalculateAspectPeriodTable.h"
#include "ChartInputs.h"
#include "ThreadCreate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>

#include <ctime>

namespace {

const PersonalData person = ChartInputs::record(QString(), {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData local = ChartInputs::record(QString(), {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);

// Sun to Pluto with the major aspects, and the minor ones too when asked.
AstroSettings chartSettings(bool minor)
{
    AstroSettings settings;
    settings.majorAspects = true;
    settings.minorAspects = minor;
    return settings;
}

// CPU time of every thread of the process: on a loaded machine the worker's own share of the
// wall-clock time varies, this much less.
double processCpuSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// One request as the aspect period table makes it (range from a day at 00:00 to the day after
// the last, at the page's default step of 15 minutes), timed until the result reaches the GUI
// thread. The thread's teardown that follows is left out of the time.
void requestPeriods(benchmark::State &state, int days, int step, int typeTable, bool minor,
                    const QDate &from = QDate(2024, 3, 1))
{
    const QDateTime start(from, QTime(0, 0), Qt::OffsetFromUTC, 3600);
    int periods = 0;
    double cpuSeconds = 0.0;
    for (auto _ : state) {
        const double cpuBefore = processCpuSeconds();
        auto *worker = new CalculateAspectPeriodTable;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QEventLoop loop;
        QObject::connect(worker, &CalculateAspectPeriodTable::result, &loop,
                         [&](const QList<AspectPeriod> &list, const QMap<int, int> &, quint64) {
                             periods = list.size();
                             loop.quit();
                         });
        worker->setAstroSettings(chartSettings(minor));
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setParameters(start, start.addDays(days), step, typeTable, 0);
        creator->start();
        loop.exec();
        cpuSeconds += processCpuSeconds() - cpuBefore;

        state.PauseTiming();
        while (!creator.isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
    }
    state.counters["periods"] = periods;
    state.counters["cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
}

} // namespace

// The aspects page's defaults: natal chart against the moving points, 15 minutes.
static void BM_toNatal31Days(benchmark::State &state)
{
    requestPeriods(state, 31, 15, 1, true);
}
BENCHMARK(BM_toNatal31Days)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_toNatal366Days(benchmark::State &state)
{
    requestPeriods(state, 366, 15, 1, true);
}
BENCHMARK(BM_toNatal366Days)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_amongMoving31Days(benchmark::State &state)
{
    requestPeriods(state, 31, 15, 0, true);
}
BENCHMARK(BM_amongMoving31Days)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_amongMoving366Days(benchmark::State &state)
{
    requestPeriods(state, 366, 15, 0, true);
}
BENCHMARK(BM_amongMoving366Days)->Unit(benchmark::kMillisecond)->UseRealTime();

// Ten years to the natal chart: the scan grows with the range, and so must the rest.
static void BM_toNatal10Years(benchmark::State &state)
{
    requestPeriods(state, 3653, 15, 1, true);
}
BENCHMARK(BM_toNatal10Years)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_amongMoving10Years(benchmark::State &state)
{
    requestPeriods(state, 3653, 15, 0, true);
}
BENCHMARK(BM_amongMoving10Years)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A century, 1900 to 2000: the longest range a page or report asks for in one go.
static void BM_toNatal100Years(benchmark::State &state)
{
    requestPeriods(state, 36524, 15, 1, true, QDate(1900, 1, 1));
}
BENCHMARK(BM_toNatal100Years)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

static void BM_amongMoving100Years(benchmark::State &state)
{
    requestPeriods(state, 36524, 15, 0, true, QDate(1900, 1, 1));
}
BENCHMARK(BM_amongMoving100Years)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// A report's period table, which searches among the moving points at an hour's step, over two
// centuries.
static void BM_reportTwoCenturies(benchmark::State &state)
{
    requestPeriods(state, 73414, 60, 0, true, QDate(1900, 1, 1));
}
BENCHMARK(BM_reportTwoCenturies)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// The readings' month: major aspects to the natal chart, to the minute.
static void BM_readingsMonth(benchmark::State &state)
{
    requestPeriods(state, 31, 1, 1, false);
}
BENCHMARK(BM_readingsMonth)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The orb preset comes from a throw-away store (the default preset), never the user's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
