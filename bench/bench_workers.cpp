/*
 * Times whole chart requests, from creating the worker to receiving its result, with a new thread
 * for each iteration. Both benchmarks use the same records and settings and differ only in the
 * chart type.
 */
#include "BenchmarkMain.h"
#include "CalculateNatalChart.h"
#include "ChartInputs.h"
#include "GlobalEnums.h"
#include "WorkerRequests.h"

#include <benchmark/benchmark.h>

namespace {
// One chart request as the wheel makes it.
void requestChart(benchmark::State &state, int type)
{
    AstroSettings settings;
    settings.majorAspects = settings.minorAspects = true;
    settings.ascendant = settings.meridian = true;
    const PersonalData person = ChartInputs::record("person", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
    const PersonalData local = ChartInputs::record("local", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);

    // The setters run inside the timed part of each iteration, before the thread starts.
    timeRequests<CalculateNatalChart>(state, [&](CalculateNatalChart *worker) {
        worker->setAstroSettings(settings);
        worker->setTypeNatal(type);
        worker->setPersonalData(person);
        worker->setLocalData(local);
    });
}
} // namespace

static void BM_firstChartOnFreshThread(benchmark::State &state)
{
    requestChart(state, GlobalEnums::Personal);
}
// Real time is used because the calculation runs on another thread, whose work the main thread's
// processor time would leave out.
BENCHMARK(BM_firstChartOnFreshThread)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_transitChartsOnFreshThread(benchmark::State &state)
{
    requestChart(state, GlobalEnums::PersonalTransit);
}
BENCHMARK(BM_transitChartsOnFreshThread)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
