/*
 * Times chart calculations that run on worker objects. Three benchmarks give timeRequests a lambda
 * that fills a worker with its inputs, so they differ only in worker type and data. The last one
 * keeps a single worker and its ThreadCreate alive across the iterations and waits for every
 * result in an event loop. The two constant records are shared by them all.
 */
#include "BenchmarkMain.h"
#include "CalculateEphemerisChart.h"
#include "CalculateEphemerisTable.h"
#include "CalculateInfo.h"
#include "CalculateProjectionOnMap.h"
#include "ChartInputs.h"
#include "WorkerRequests.h"

#include <benchmark/benchmark.h>

namespace {
const PersonalData person = ChartInputs::record("person", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData local = ChartInputs::record("local", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
} // namespace

// The table view's month: the ten bodies at 00:00 of 31 days.
static void BM_monthlyEphemerisTable(benchmark::State &state)
{
    timeRequests<CalculateEphemerisTable>(state, [](CalculateEphemerisTable *worker) {
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setAstroSettings(AstroSettings());
        worker->setParameters(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 1, 31, 1.0f);
    });
}
// Real time is what counts here: the processor time of the calling thread would leave out work
// done on another thread.
BENCHMARK(BM_monthlyEphemerisTable)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_mapPoints(benchmark::State &state)
{
    timeRequests<CalculateProjectionOnMap>(state, [](CalculateProjectionOnMap *worker) {
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setAstroSettings(AstroSettings());
    });
}
BENCHMARK(BM_mapPoints)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the readings ask: default points, major aspects, with an enabled partner.
static void BM_readingsInfo(benchmark::State &state)
{
    AstroSettings settings;
    settings.majorAspects = true;
    PersonalData partner = ChartInputs::record("partner", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, 74.0);
    partner.isEnabled = true;
    // Captured by reference, so both objects have to outlive the timeRequests call; being locals
    // of this function, they do.
    timeRequests<CalculateInfo>(state, [&settings, &partner](CalculateInfo *worker) {
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setPartnerData(partner);
        worker->setAstroSettings(settings);
    });
}
BENCHMARK(BM_readingsInfo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The interactive graph's step: one more moment from the worker that stays on its thread.
static void BM_graphSampleOnLiveWorker(benchmark::State &state)
{
    auto *worker = new CalculateEphemerisChart;
    QPointer<ThreadCreate> creator = new ThreadCreate(worker);
    QEventLoop loop;
    // Connected once, before the first start, and serves every iteration. A result emitted from
    // another thread is queued to this one and delivered only inside exec, so one that comes early
    // still ends the loop.
    QObject::connect(worker, &CalculateEphemerisChart::result, &loop, &QEventLoop::quit);
    QDateTime moment(QDate(2024, 3, 1), QTime(0, 0));
    for (auto _ : state) {
        worker->setLocalData(local);
        worker->setUtc(1.0f);
        worker->setAstroSettings(AstroSettings());
        worker->setDateTime(moment);
        creator->start();
        loop.exec();
        // Each pass asks for a new moment, 00:00, then 01:00, then 02:00, so no request repeats
        // the one before.
        moment = moment.addSecs(3600);
    }
    // The thread outlives its requests, so it is told to quit before the wait for its end.
    creator->quitThread();
    waitUntilGone(creator);
}
BENCHMARK(BM_graphSampleOnLiveWorker)->Unit(benchmark::kMicrosecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
