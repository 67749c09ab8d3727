#include "CalculateEphemerisChart.h"
#include "CalculateEphemerisTable.h"
#include "CalculateInfo.h"
#include "CalculateProjectionOnMap.h"
#include "ThreadCreate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>
#include <QTemporaryDir>

namespace {
PersonalData record(const QDate &date, const QTime &time, float utc, const char *latitude, const char *longitude)
{
    PersonalData data;
    data.date = date;
    data.time = time;
    data.utc = utc;
    data.useUtc = true;
    data.timeZone.clear();
    data.latitudeData = QString::fromLatin1(latitude);
    data.longitudeData = QString::fromLatin1(longitude);
    data.setLongitudeSide(true);
    return data;
}

const PersonalData person = record({1980, 5, 17}, {14, 30}, 2.0f, "52.52", "13.40");
const PersonalData local = record({2024, 3, 10}, {9, 0}, 1.0f, "48.85", "2.35");

// One request as a view makes it: a new worker on a new thread, timed until the result is in the
// GUI thread's hands. The teardown that follows is left out of the time.
template <typename Worker, typename Configure>
void request(benchmark::State &state, Configure configure)
{
    for (auto _ : state) {
        auto *worker = new Worker;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QEventLoop loop;
        QObject::connect(worker, &Worker::result, &loop, &QEventLoop::quit);
        configure(worker);
        creator->start();
        loop.exec();

        state.PauseTiming();
        while (!creator.isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
    }
}
} // namespace

// The table view's month: the ten bodies at 00:00 of 31 days.
static void BM_monthlyEphemerisTable(benchmark::State &state)
{
    request<CalculateEphemerisTable>(state, [](CalculateEphemerisTable *worker) {
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setAstroSettings(AstroSettings());
        worker->setParameters(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 1, 31, 1.0f);
    });
}
BENCHMARK(BM_monthlyEphemerisTable)->Unit(benchmark::kMillisecond);

static void BM_mapPoints(benchmark::State &state)
{
    request<CalculateProjectionOnMap>(state, [](CalculateProjectionOnMap *worker) {
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setAstroSettings(AstroSettings());
    });
}
BENCHMARK(BM_mapPoints)->Unit(benchmark::kMillisecond);

// As the readings ask: default points, major aspects, with an enabled partner.
static void BM_readingsInfo(benchmark::State &state)
{
    AstroSettings settings;
    settings.majorAspects = true;
    PersonalData partner = record({1975, 11, 2}, {6, 15}, -5.0f, "40.71", "74.0");
    partner.isEnabled = true;
    request<CalculateInfo>(state, [&settings, &partner](CalculateInfo *worker) {
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setPartnerData(partner);
        worker->setAstroSettings(settings);
    });
}
BENCHMARK(BM_readingsInfo)->Unit(benchmark::kMillisecond);

// The interactive graph's step: one more moment from the worker that stays on its thread.
static void BM_graphSampleOnLiveWorker(benchmark::State &state)
{
    auto *worker = new CalculateEphemerisChart;
    QPointer<ThreadCreate> creator = new ThreadCreate(worker);
    QEventLoop loop;
    QObject::connect(worker, &CalculateEphemerisChart::result, &loop, &QEventLoop::quit);
    QDateTime moment(QDate(2024, 3, 1), QTime(0, 0));
    for (auto _ : state) {
        worker->setLocalData(local);
        worker->setUtc(1.0f);
        worker->setAstroSettings(AstroSettings());
        worker->setDateTime(moment);
        creator->start();
        loop.exec();
        moment = moment.addSecs(3600);
    }
    creator->quitThread();
    while (!creator.isNull())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}
BENCHMARK(BM_graphSampleOnLiveWorker)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // The settings read by the aspect search come from a throw-away store, never the user's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
