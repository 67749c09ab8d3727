#include "AspectDescriptionCommon.h"
#include "BenchmarkMain.h"

#include <benchmark/benchmark.h>

// An aspect search needs the definitions and orbs of the active preset. Reading them from the
// settings store is the per-construction cost; a worker pays it once per run and then only
// looks orbs up.
static void BM_constructFromStore(benchmark::State &state)
{
    for (auto _ : state) {
        AspectDescriptionCommon common;
        benchmark::DoNotOptimize(common.aspects());
    }
}
BENCHMARK(BM_constructFromStore);

static void BM_orbOfAPair(benchmark::State &state)
{
    const AspectDescriptionCommon common;
    int aspect = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(common.orb(aspect, 0, 9));
        aspect = (aspect + 1) % aspectCount;
    }
}
BENCHMARK(BM_orbOfAPair);

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
