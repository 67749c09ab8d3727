#include "CalculateNatalChart.h"
#include "GlobalEnums.h"
#include "ThreadCreate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QLoggingCategory>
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
    data.latitudeData = QString::fromLatin1(latitude);
    data.longitudeData = QString::fromLatin1(longitude);
    data.setLongitudeSide(true);
    return data;
}

// One chart request as the wheel makes it: a new worker on a new thread, timed until the result
// is in the GUI thread's hands. The teardown that follows is left out of the time.
void requestChart(benchmark::State &state, int type)
{
    AstroSettings settings;
    settings.majorAspects = settings.minorAspects = true;
    settings.ascendant = settings.meridian = true;
    const PersonalData person = record({1980, 5, 17}, {14, 30}, 2.0f, "52.52", "13.40");
    const PersonalData local = record({2024, 3, 10}, {9, 0}, 1.0f, "48.85", "2.35");

    for (auto _ : state) {
        auto *worker = new CalculateNatalChart;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QEventLoop loop;
        QObject::connect(worker, &CalculateNatalChart::result, &loop, &QEventLoop::quit);
        worker->setAstroSettings(settings);
        worker->setTypeNatal(type);
        worker->setPersonalData(person);
        worker->setLocalData(local);
        creator->start();
        loop.exec();

        state.PauseTiming();
        while (!creator.isNull())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        state.ResumeTiming();
    }
}
} // namespace

static void BM_firstChartOnFreshThread(benchmark::State &state)
{
    requestChart(state, GlobalEnums::Personal);
}
BENCHMARK(BM_firstChartOnFreshThread)->Unit(benchmark::kMillisecond)->UseRealTime();

static void BM_transitChartsOnFreshThread(benchmark::State &state)
{
    requestChart(state, GlobalEnums::PersonalTransit);
}
BENCHMARK(BM_transitChartsOnFreshThread)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char **argv)
{
    // The settings read by the aspect search come from a throw-away store, never the user's own.
    QTemporaryDir home;
    qputenv("XDG_CONFIG_HOME", home.path().toLocal8Bit());
    // Every torn-down worker logs the release of the calculation mutex; that is not news here.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
