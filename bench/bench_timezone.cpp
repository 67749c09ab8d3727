#include "PersonalData.h"
#include "TimeZone.h"

#include <benchmark/benchmark.h>

// Every calculation asks a record for its offset; most records take it from their zone id. The
// zone is loaded once per thread, so this is the cost of one lookup in a cached zone: a recorded
// transition, a transition of the closing rule after 2037, local mean time.
static void BM_timeZoneOffset(benchmark::State &state)
{
    struct Case { QString id; QDate date; QTime time; };
    const Case cases[] = {{QStringLiteral("Europe/Berlin"), QDate(1987, 6, 14), QTime(4, 35)},
                          {QStringLiteral("Africa/Cairo"), QDate(2040, 7, 1), QTime(12, 0)},
                          {QStringLiteral("America/Mexico_City"), QDate(1810, 9, 16), QTime(12, 0)}};
    const Case &c = cases[state.range(0)];
    state.SetLabel(c.id.toStdString());
    for (auto _ : state)
        benchmark::DoNotOptimize(timeZoneOffset(c.id, c.date, c.time));
}
BENCHMARK(BM_timeZoneOffset)->DenseRange(0, 2);

static void BM_utcOffsetOfARecordWithAZone(benchmark::State &state)
{
    PersonalData person;
    person.date = QDate(1937, 7, 1);
    person.time = QTime(12, 0);
    person.timeZone = QStringLiteral("Europe/London");
    person.autoDst = true;
    for (auto _ : state)
        benchmark::DoNotOptimize(person.utcOffset());
}
BENCHMARK(BM_utcOffsetOfARecordWithAZone);

static void BM_utcOffsetOfARecordWithAManualOffset(benchmark::State &state)
{
    PersonalData person;
    person.useUtc = true;
    person.utc = 5.5f;
    for (auto _ : state)
        benchmark::DoNotOptimize(person.utcOffset());
}
BENCHMARK(BM_utcOffsetOfARecordWithAManualOffset);

BENCHMARK_MAIN();
