/*
 * Times calculations that run over a span of time: refining a month of aspect periods, finding the
 * returns after a birth and filling a year's ephemeris table. Each benchmark sets up its
 * Calculation outside the timed loop, so an iteration covers the search alone. For the aspect
 * periods, an hourly scan first builds coarse periods, and the timed loop then hands them back to
 * the same Calculation for refinement.
 */
#include "AspectDescriptionCommon.h"
#include "BenchmarkMain.h"
#include "Calculation.h"
#include "ChartInputs.h"

#include <benchmark/benchmark.h>

namespace {

const PersonalData natal = ChartInputs::record("natal", {1985, 3, 20}, {12, 23, 54}, 1.0f, 48.8566, 2.3522);
const PersonalData local = ChartInputs::record("local", {2024, 3, 1}, {0, 0}, 1.0f, 48.8566, 2.3522);

AstroSettings majorAspects()
{
    AstroSettings settings;
    settings.majorAspects = true;
    return settings;
}

// The periods an hourly scan of a month finds, as the aspect period worker hands them to the
// search: transit to natal (mode 1) or among the moving points (mode 0).
QList<AspectPeriod> monthOfPeriods(Calculation &calculation, const AspectDescriptionCommon &definitions, int mode)
{
    // The birth chart's points have to be taken before the same Calculation is switched to the
    // local record. It stays on that record, and on the last scanned hour, when the function
    // returns.
    calculation.setPersonalData(natal);
    const QList<Planet> natalPoints = calculation.chartPoints(0.0, 0.0, false, false);
    calculation.setPersonalData(local);
    QList<AspectPeriod> periods;
    const QDateTime start = local.dateTime();
    for (QDateTime t = start; t <= start.addDays(31); t = t.addSecs(3600)) {
        calculation.setDateTime(t);
        const QList<Planet> moving = calculation.chartPoints(0.0, 0.0, false, true);
        const QList<Aspect> aspects = mode == 1 ? calculation.crossAspects(natalPoints, moving, definitions)
                                                : calculation.aspectsWithin(moving, {}, definitions);
        for (const Aspect &aspect : aspects) {
            // With mode 1 the two ids come from different charts, so 3 to 5 and 5 to 3 are
            // separate aspects and both are kept.
            if (mode == 0 && aspect.id1 > aspect.id2)
                continue; // each pair once
            bool extended = false;
            for (AspectPeriod &period : periods) {
                // A period grows only when its last hit was exactly one scan step ago, so the 3600
                // here must match the step of the loop. Hits at 03:00, 04:00 and 06:00 give two
                // periods, 03:00 to 04:00 and 06:00 to 06:00.
                if (period.id1 == aspect.id1 && period.id2 == aspect.id2 && period.id == aspect.id
                    && period.end.addSecs(3600) == t) {
                    period.end = t;
                    extended = true;
                }
            }
            if (!extended) {
                AspectPeriod period;
                // Copies just the Aspect part. Later hits move only the end, so the period keeps
                // the aspect values of its first hour.
                static_cast<Aspect &>(period) = aspect;
                period.begin = t;
                period.end = t;
                periods.append(period);
            }
        }
    }
    return periods;
}

// The refinement of a month's periods to the minute, as the readings ask for it.
void BM_aspectPeriodsOfAMonth(benchmark::State &state)
{
    const int mode = static_cast<int>(state.range(0));
    const AspectDescriptionCommon definitions;
    Calculation calculation;
    calculation.setAstroSettings(majorAspects());
    calculation.setUtc(local.utcOffset());
    const QList<AspectPeriod> periods = monthOfPeriods(calculation, definitions, mode);
    for (auto _ : state) {
        for (const AspectPeriod &period : periods)
            benchmark::DoNotOptimize(
                calculation.aspectPeriods(period, 1, mode == 0, true, natal, local,
                                          mode == 1 ? PeriodPairs::TransitToNatal : PeriodPairs::MovingPoints,
                                          definitions));
    }
    // The time of an iteration covers all the periods together; this count allows a figure per
    // period.
    state.counters["periods"] = periods.size();
}
BENCHMARK(BM_aspectPeriodsOfAMonth)->Arg(1)->Arg(0)->ArgName("mode")->Unit(benchmark::kMillisecond);

// The navigator's question: the next return after the birth.
void BM_nextReturn(benchmark::State &state)
{
    const int id = static_cast<int>(state.range(0));
    Calculation calculation;
    calculation.setUtc(1.0f);
    const QDateTime birth = natal.dateTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(calculation.nextReturn(birth, birth, id));
}
BENCHMARK(BM_nextReturn)->Arg(0)->Arg(1)->Arg(6)->ArgName("body")->Unit(benchmark::kMicrosecond);

// A target-date search: every return from the birth up to a date 40 years on.
void BM_returnDatesInRange(benchmark::State &state)
{
    const int id = static_cast<int>(state.range(0));
    Calculation calculation;
    calculation.setUtc(1.0f);
    const QDateTime birth = natal.dateTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(calculation.returnDatesInRange(birth, birth.addYears(40), id));
}
BENCHMARK(BM_returnDatesInRange)->Arg(0)->Arg(1)->ArgName("body")->Unit(benchmark::kMillisecond);

// One year of daily rows for every point.
void BM_ephemerisTableYear(benchmark::State &state)
{
    AstroSettings settings;
    settings.ascendingNode = true;
    settings.descendingNode = true;
    settings.lilith = true;
    Calculation calculation;
    calculation.setAstroSettings(settings);
    calculation.setUtc(1.0f);
    // Both lists outlive the iterations, so every call after the first receives the containers the
    // previous one used.
    QList<EphemerisList> list;
    QList<QDateTime> dates;
    for (auto _ : state)
        calculation.ephemerisTable(list, dates, QDateTime(QDate(2024, 1, 1), QTime(0, 0)), 1, 365);
}
BENCHMARK(BM_ephemerisTableYear)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
