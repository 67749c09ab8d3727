#include "BenchmarkMain.h"
#include "Calculation.h"

#include <benchmark/benchmark.h>
#include <swephexp.h>

// A natal chart (13 points, cusps, Ascendant, Midheaven) through the facade, next to the bare
// library calls such a chart needs: one Julian day, one delta T, one house calculation and the
// ecliptic and equatorial position of each point. Each iteration moves the moment on by a minute
// so that the library's cache of the last position answers neither side.

namespace {

const QDateTime birth(QDate(1984, 7, 14), QTime(6, 45), Qt::UTC);

PersonalData berliner()
{
    PersonalData data;
    data.latitudeData = "52.52";
    data.longitudeData = "13.405";
    data.setLongitudeSide(true);
    data.timeZone = "Europe/Berlin";
    data.autoDst = true;
    return data;
}

void natalChart(benchmark::State &state)
{
    Calculation calculation;
    AstroSettings settings;
    settings.ascendant = settings.meridian = settings.ascendingNode = settings.descendingNode = settings.lilith = true;
    calculation.setAstroSettings(settings);
    PersonalData person = berliner(); // made once: a fresh record reads the computer's clock and zone
    int minute = 0;
    for (auto _ : state) {
        const QDateTime moment = birth.addSecs(60 * ++minute);
        person.date = moment.date();
        person.time = moment.time();
        calculation.setPersonalData(person);
        const Houses houses = calculation.houses(false);
        benchmark::DoNotOptimize(calculation.chartPoints(houses.ascendant, houses.midheaven, true, false));
    }
    Calculation::closeThreadFiles();
}
BENCHMARK(natalChart)->Name("NatalChart/Calculation");

void rawLibraryCalls(benchmark::State &state)
{
    Calculation warmsUpThisThread; // the same one-off set-up as the facade gets
    const QDate date = birth.date();
    const int bodies[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 10, 12};
    double cusps[13];
    double ascmc[10];
    double xx[6];
    char serr[AS_MAXCH];
    int minute = 0;
    for (auto _ : state) {
        const double hours = birth.time().hour() + (birth.time().minute() + ++minute) / 60.0;
        const double jd = swe_julday(date.year(), date.month(), date.day(), hours, SE_GREG_CAL);
        swe_houses(jd, 52.52, 13.405, 'P', cusps, ascmc);
        const double jdTT = jd + swe_deltat(jd);
        for (int body : bodies) {
            swe_calc(jdTT, body, SEFLG_SPEED, xx, serr);
            swe_calc(jdTT, body, SEFLG_SPEED | SEFLG_EQUATORIAL, xx, serr);
        }
        benchmark::DoNotOptimize(xx);
        benchmark::DoNotOptimize(ascmc);
    }
    Calculation::closeThreadFiles();
}
BENCHMARK(rawLibraryCalls)->Name("NatalChart/RawLibraryCalls");

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarks(argc, argv);
}
