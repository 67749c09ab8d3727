#include "BenchmarkMain.h"
#include "CalculateAspectPeriodTable.h"
#include "CalculateInfo.h"
#include "ChartInputs.h"
#include "InfoControl.h"
#include "ParserInfoText.h"
#include "ThreadCreate.h"
#include "WorkerRequests.h"

#include <QEventLoop>
#include <QPointer>

#include <benchmark/benchmark.h>

namespace {

const PersonalData person = ChartInputs::inCity(
    ChartInputs::record("Ada", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4), "Berlin", "Berlin", "Germany");
const PersonalData partner = ChartInputs::enabled(ChartInputs::record("Ben", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0));
const PersonalData local = ChartInputs::record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);

AstroSettings readingSettings()
{
    AstroSettings settings;
    settings.majorAspects = true;
    return settings;
}

// The calculation the readings start from: the person with a partner and a week of transits.
InfoUsers weekOfReadings()
{
    InfoUsers info;
    {
        auto *worker = new CalculateInfo;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QObject::connect(worker, &CalculateInfo::result, [&info](InfoUsers value, quint64) { info = value; });
        worker->setAstroSettings(readingSettings());
        worker->setPersonalData(person);
        worker->setLocalData(local);
        worker->setPartnerData(partner);
        creator->start();
        waitUntilGone(creator);
    }
    {
        auto *worker = new CalculateAspectPeriodTable;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QObject::connect(worker, &CalculateAspectPeriodTable::result,
                         [&info](QList<AspectPeriod> periods, QMap<int, int>, quint64) { info.periods = periods; });
        worker->setAstroSettings(readingSettings());
        worker->setPersonalData(person);
        worker->setLocalData(local);
        QDateTime begin, end;
        InfoControl::forecastRange(local, 2, QDateTime::currentDateTimeUtc(), &begin, &end);
        worker->setParameters(begin, end, 1, 1, 0);
        creator->start();
        waitUntilGone(creator);
    }
    return info;
}

} // namespace

// The three readings of one calculation (natal, a week's forecast, synastry), each parser on its
// own thread as the page has them made, until the last thread has ended.
static void BM_generateReadings(benchmark::State &state)
{
    ParserInfoText generator;
    // The databases arrive by themselves; a first run waits for them.
    while (generator.defaultFieldTexts(2, 1).value("0;0###synastry;sun").isEmpty()
           || generator.defaultFieldTexts(1, 1).value("0;0").isEmpty()
           || generator.defaultFieldTexts(0, 1).value("0;0###birthdate;sun;sign").isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    const InfoUsers info = weekOfReadings();
    state.counters["periods"] = info.periods.size();
    for (auto _ : state) {
        QEventLoop loop;
        QObject::connect(&generator, &ParserInfoText::allThreadFinished, &loop, &QEventLoop::quit);
        generator.generate({}, info, 0);
        loop.exec();
        benchmark::DoNotOptimize(generator.infoForecast());
    }
}
BENCHMARK(BM_generateReadings)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with its calculation: the info worker and a week of aspect periods, one after the
// other (the page runs them side by side), then the three readings.
static void BM_calculateAndGenerateReadings(benchmark::State &state)
{
    ParserInfoText generator;
    while (generator.defaultFieldTexts(2, 1).value("0;0###synastry;sun").isEmpty()
           || generator.defaultFieldTexts(1, 1).value("0;0").isEmpty()
           || generator.defaultFieldTexts(0, 1).value("0;0###birthdate;sun;sign").isEmpty())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    for (auto _ : state) {
        const InfoUsers info = weekOfReadings();
        QEventLoop loop;
        QObject::connect(&generator, &ParserInfoText::allThreadFinished, &loop, &QEventLoop::quit);
        generator.generate({}, info, 0);
        loop.exec();
        benchmark::DoNotOptimize(generator.infoForecast());
    }
}
BENCHMARK(BM_calculateAndGenerateReadings)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    return runPaintingBenchmarks(argc, argv);
}
