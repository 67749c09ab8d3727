#include "BenchmarkMain.h"
#include "DecryptControl.h"
#include "Paths.h"

#include <QEventLoop>

#include <benchmark/benchmark.h>

// Decoding the four reading databases as the readings do at start: three groups, each on its
// own thread, until the last group's lines have arrived on the calling thread.
static void BM_decodeAllDatabases(benchmark::State &state)
{
    const QList<QStringList> groups{{"KelmarithReadings.aen", ""},
                                    {"KelmarithTransits.aen", "AspectsHarmAdv.aen"},
                                    {"Synastry.aen", ""}};
    for (auto _ : state) {
        QEventLoop loop;
        int pending = groups.size();
        int lineCount = 0;
        for (const QStringList &group : groups) {
            auto *control = new DecryptControl(resourceDir() + group.at(0),
                                               group.at(1).isEmpty() ? QString() : resourceDir() + group.at(1));
            QObject::connect(control, &DecryptControl::handleResults, &loop, [&](const QStringList &lines) {
                lineCount += lines.size();
                if (--pending == 0)
                    loop.quit();
            });
            control->start();
        }
        loop.exec();
        benchmark::DoNotOptimize(lineCount);
    }
}
BENCHMARK(BM_decodeAllDatabases)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
