#include "BenchmarkMain.h"
#include "DecryptControl.h"
#include "Paths.h"
#include "ReadingSections.h"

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

// A database someone made with many alias headers naming one wanted section, each to a section
// of its own: every alias's target is looked up in the file.
static void BM_sectionsWithManyAliases(benchmark::State &state)
{
    const int aliases = int(state.range(0));
    QStringList lines;
    for (int i = 0; i < aliases; ++i)
        lines << QStringLiteral("###sun := ###target%1").arg(i);
    for (int i = 0; i < aliases; ++i)
        lines << QStringLiteral("###target%1").arg(i) << QStringLiteral("Text of target %1.").arg(i);
    for (auto _ : state) {
        QMap<QString, QString> entryTexts;
        QMap<QString, QString> itemTexts;
        ReadingSections::parse(lines, {QStringLiteral("###birthdate;sun@leo")}, {QStringLiteral("###sun")}, entryTexts, itemTexts);
        benchmark::DoNotOptimize(itemTexts);
    }
}
BENCHMARK(BM_sectionsWithManyAliases)->Arg(1000)->Arg(8000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
