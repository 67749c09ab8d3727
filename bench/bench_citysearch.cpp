#include "CityDatabase.h"
#include "CityFile.h"
#include "Paths.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <iterator>

// The city chooser searches on every keystroke. The cities are read (and their names and other
// names folded) when the chooser opens; a keystroke walks every row and every other name in
// memory, since a whole name or a larger place may come late in the file. Keys: a common first
// letter, a name prefix, keys that match nothing or very little, names typed without their
// accents, and a city's name in its own language.
namespace {
const char *const keys[] = {"s", "Ber", "Springf", "zzq", "Qaqortoq-not-a-city", "sao paulo", "zurich", "e", "munchen"};
}

static void BM_readCityFile(benchmark::State &state)
{
    const QString path = resourceDir() + QStringLiteral("geonames.csv");
    for (auto _ : state) {
        CityFile file(path);
        benchmark::DoNotOptimize(file.rowCount());
    }
}
BENCHMARK(BM_readCityFile)->Unit(benchmark::kMillisecond);

static void BM_searchKeystroke(benchmark::State &state)
{
    CityDatabase database(resourceDir());
    database.loadStates();
    database.loadCountries();
    database.loadCities();
    const QString key = QString::fromLatin1(keys[state.range(0)]);
    for (auto _ : state)
        benchmark::DoNotOptimize(database.search(key));
    state.SetLabel(keys[state.range(0)]);
}
BENCHMARK(BM_searchKeystroke)->DenseRange(0, int(std::size(keys)) - 1)->Unit(benchmark::kMicrosecond);

// Opening the chooser reads the three files.
static void BM_openChooser(benchmark::State &state)
{
    for (auto _ : state) {
        CityDatabase database(resourceDir());
        database.loadStates();
        database.loadCountries();
        database.loadCities();
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_openChooser)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
