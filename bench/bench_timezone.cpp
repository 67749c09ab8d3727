#include "PersonalData.h"
#include "TimeZone.h"

#include <benchmark/benchmark.h>

// Every calculation asks a record for its offset; most records take it from their zone id.
static void BM_timeZoneOffset(benchmark::State &state)
{
    const QDate date(1987, 6, 14);
    const QTime time(4, 35);
    for (auto _ : state)
        benchmark::DoNotOptimize(timeZoneOffset(QStringLiteral("Europe/Berlin"), date, time));
}
BENCHMARK(BM_timeZoneOffset);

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
