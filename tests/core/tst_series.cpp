/*
 * Checks chart series, Moon illumination and map points produced by Calculation against values
 * computed apart from it, mostly by asking the ephemeris library for the same instant in UT. Each
 * test builds its own Calculation, gives it settings, a person's record or a stored offset and
 * moment as needed, and then compares the results. Two moments recur: the person's birth, read at
 * the record's own offset, and a stored moment, read at the offset given to setUtc. Many inputs
 * deliberately carry no offset, so a result that leaned on the computer's zone would differ from
 * the expected UT value.
 */
#include "Calculation.h"
#include "ChartInputs.h"
#include "EphemerisStep.h"
#include "LibraryPositions.h"
#include "PersonalData.h"
#include "TestEnvironment.h"

#include <QTest>

#include <swephexp.h>

#include <cmath>

// Series, Moon phase and map points, checked against the ephemeris library asked directly in UT.
namespace {

// Setting the spec after parsing keeps the clock reading and changes only how it is interpreted:
// 12:00 with an offset of 3600 stays 12:00 and means 11:00 UT. The offset argument counts only for
// Qt::OffsetFromUTC. Text that does not fit the format gives an invalid moment.
QDateTime moment(const char *text, Qt::TimeSpec spec, int offsetSeconds = 0)
{
    QDateTime value = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm:ss");
    if (spec == Qt::OffsetFromUTC)
        value.setOffsetFromUtc(offsetSeconds);
    else
        value.setTimeSpec(spec);
    return value;
}

// The library puts the illuminated fraction of the disc, 0 to 1, in the second attribute. Adding
// 0.5 before the floor rounds halves up, the same rule the illuminationPercent rows demand, so the
// two sides can be compared as whole numbers.
int expectedIllumination(const QDateTime &t)
{
    // swe_pheno_ut expects room for 20 doubles, although a single one is read here.
    double attributes[20] = {};
    char error[AS_MAXCH] = {};
    swe_pheno_ut(LibraryPositions::julianDay(t), SE_MOON, SEFLG_TRUEPOS, attributes, error);
    const double percent = attributes[1] * 100.0;
    return static_cast<int>(std::floor(percent + 0.5));
}

// A record in Paris at a hand-entered offset.
PersonalData person(const QDateTime &civil, float offsetHours)
{
    return ChartInputs::record("Paris", civil.date(), civil.time(), offsetHours, 48.8566, 2.3522);
}

// Compares on the circle, within a ten-millionth of a degree. The remainder lies between -180 and
// 180, so 359.99999999 and 0.00000001 differ by 0.00000002 and count as equal, where a plain
// subtraction would give almost 360.
bool sameAngle(double a, double b)
{
    const double d = std::fabs(std::remainder(a - b, 360.0));
    return d < 1e-7;
}

} // namespace

// Qt Test runs the private slots as tests. A slot whose name ends in _data fills the table for the
// slot of the same name without that ending, which then runs once per row, so the two names must
// change together.
class TestSeries : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void ephemerisTable_data();
    void ephemerisTable();
    void tableStepsAtFixedOffset_data();
    void tableStepsAtFixedOffset();
    void ephemerisPositions_data();
    void ephemerisPositions();
    void planetInfos();
    void illuminationPercent_data();
    void illuminationPercent();
    void moonIllumination_data();
    void moonIllumination();
    void mapPoint_data();
    void mapPoint();
    void mapPointsOfChart();
};

// Qt Test calls this before the other slots, and a failure here keeps them from running, so no
// test starts without the isolated home.
void TestSeries::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    // Every moment below is handed over without an offset or with one; the computer's own zone,
    // with its summer time, must never shift a single row.
    TestEnvironment::setComputerZone("Europe/Berlin");
}

void TestSeries::ephemerisTable_data()
{
    QTest::addColumn<int>("typeStep");
    QTest::addColumn<int>("count");
    QTest::addColumn<qint64>("stepSeconds");

    // The qint64 casts are needed: the value's type must match the column's, and a bare literal
    // would be an int.
    QTest::newRow("hour") << 0 << 3 << qint64(3600);
    QTest::newRow("day") << 1 << 3 << qint64(86400);
    QTest::newRow("week") << 2 << 3 << qint64(604800);
    QTest::newRow("30 days") << 3 << 3 << qint64(2592000);
    QTest::newRow("180 days") << 4 << 3 << qint64(15552000);
    QTest::newRow("365 days") << 5 << 3 << qint64(31536000);
    // Kinds outside 0 to 5 have a step of zero seconds, which the test turns into an expectation
    // of no rows even though three are asked for.
    QTest::newRow("unknown kind") << 6 << 3 << qint64(0);
    QTest::newRow("negative kind") << -1 << 3 << qint64(0);
    QTest::newRow("no rows") << 1 << 0 << qint64(86400);
}

// Checks the returned lists, the emitted signal and the moment left behind, all from one call. The
// start has no offset, so with setUtc(1.0f) it must be read as midnight at +1:00, which is 23:00
// UT on 31 December.
void TestSeries::ephemerisTable()
{
    QFETCH(int, typeStep);
    QFETCH(int, count);
    QFETCH(qint64, stepSeconds);
    QCOMPARE(ephemerisStepSeconds(typeStep), stepSeconds);

    Calculation calculation;
    const AstroSettings settings = ChartInputs::everyPoint();
    calculation.setAstroSettings(settings);
    calculation.setUtc(1.0f);
    int emitted = 0;
    QList<EphemerisList> emittedList;
    QList<QDateTime> emittedDates;
    // Sender and receiver live in the same thread, so the lambda runs inside the ephemerisTable
    // call and its captures are filled when the call returns, without an event loop.
    connect(&calculation, &Calculation::dataEphemerisChart, this,
            [&](const QList<EphemerisList> &list, const QList<QDateTime> &dates) {
                ++emitted;
                emittedList = list;
                emittedDates = dates;
            });

    QList<EphemerisList> list;
    QList<QDateTime> dates;
    calculation.ephemerisTable(list, dates, moment("2024-01-01 00:00:00", Qt::LocalTime), typeStep, count);

    const int rows = stepSeconds > 0 ? count : 0;
    QCOMPARE(dates.size(), rows);
    const QDateTime first = moment("2024-01-01 00:00:00", Qt::OffsetFromUTC, 3600);
    for (int row = 0; row < rows; ++row) {
        QCOMPARE(dates.at(row), first.addSecs(row * stepSeconds));
        // Comparing two QDateTime values compares instants, so a row carrying another offset would
        // pass the check above; the offset needs its own.
        QCOMPARE(dates.at(row).offsetFromUtc(), 3600);
    }

    QList<int> ids;
    for (const EphemerisList &series : list)
        ids.append(series.id);
    // The series must follow the order of the settings' ids, and they must be there even when the
    // table has no rows.
    QCOMPARE(ids, settings.planetIds(false));
    for (const EphemerisList &series : list) {
        QCOMPARE(series.items.size(), rows);
        for (int row = 0; row < rows; ++row) {
            const EphemerisItem &item = series.items.at(row);
            QVERIFY2(sameAngle(item.longitude, LibraryPositions::ecliptic(series.id, dates.at(row)).x()),
                     qPrintable(QStringLiteral("point %1 row %2").arg(series.id).arg(row)));
            // A sign covers 30 degrees: longitude 280.5 gives sign 9 and degree 10.5.
            QCOMPARE(item.sign, static_cast<int>(item.longitude / 30.0));
            QCOMPARE(item.degree, item.longitude - 30.0 * item.sign);
        }
    }

    // The signal is expected exactly once per call, also for an unknown kind or a count of zero.
    QCOMPARE(emitted, 1);
    QCOMPARE(emittedDates, dates);
    QCOMPARE(emittedList.size(), list.size());
    if (rows > 0) {
        // The stored moment is left at the last row.
        QCOMPARE(calculation.planet(0, true).longitude, list.first().items.last().longitude);
    }
}

void TestSeries::tableStepsAtFixedOffset_data()
{
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<float>("offset");

    // Berlin changes to summer time on 31 March and back on 27 October 2024.
    QTest::newRow("spring, no offset") << moment("2024-03-29 00:00:00", Qt::LocalTime) << 1.0f;
    // Five daily rows from the 25th run past the change on the 27th. Adding 24 hours in the
    // computer's zone would take midnight of the 27th to 23:00 the same day instead of midnight of
    // the 28th.
    QTest::newRow("autumn, no offset") << moment("2024-10-25 00:00:00", Qt::LocalTime) << 2.0f;
    QTest::newRow("spring, own offset") << moment("2024-03-29 00:00:00", Qt::OffsetFromUTC, 3600) << 1.0f;
    QTest::newRow("autumn, UTC") << moment("2024-10-25 00:00:00", Qt::UTC) << 0.0f;
}

// Each row must stay at midnight of the next calendar day at the stored offset, and its Sun
// position must match that instant. The date check works because a start that has its own offset
// has the same one as the stored offset.
void TestSeries::tableStepsAtFixedOffset()
{
    QFETCH(QDateTime, start);
    QFETCH(float, offset);

    Calculation calculation;
    AstroSettings settings;
    calculation.setAstroSettings(settings);
    calculation.setUtc(offset);
    QList<EphemerisList> list;
    QList<QDateTime> dates;
    calculation.ephemerisTable(list, dates, start, 1, 5);

    QCOMPARE(dates.size(), 5);
    for (int row = 0; row < dates.size(); ++row) {
        QCOMPARE(dates.at(row).date(), start.date().addDays(row));
        QCOMPARE(dates.at(row).time(), QTime(0, 0));
        QCOMPARE(dates.at(row).offsetFromUtc(), static_cast<int>(offset * 3600.0f));
        // Midnight at the offset is this many hours before midnight UTC.
        const QDateTime ut(start.date().addDays(row), QTime(0, 0), Qt::UTC);
        // At offset 2.0, midnight on 25 October is 22:00 UT on the 24th, hence the subtraction of
        // 7200 seconds.
        QVERIFY(sameAngle(list.first().items.at(row).longitude,
                          LibraryPositions::ecliptic(0, ut.addSecs(-static_cast<int>(offset * 3600.0f))).x()));
    }
}

void TestSeries::ephemerisPositions_data()
{
    QTest::addColumn<QDateTime>("t");
    QTest::addColumn<QDateTime>("ut");

    // A moment without an offset is civil time at the stored offset (+5:30 here), not the
    // computer's summer time.
    QTest::newRow("no offset") << moment("2024-07-01 12:00:00", Qt::LocalTime)
                               << moment("2024-07-01 06:30:00", Qt::UTC);
    QTest::newRow("UTC") << moment("2024-07-01 12:00:00", Qt::UTC) << moment("2024-07-01 12:00:00", Qt::UTC);
    QTest::newRow("own offset") << moment("2024-07-01 12:00:00", Qt::OffsetFromUTC, -4 * 3600)
                                << moment("2024-07-01 16:00:00", Qt::UTC);
    // The record below says 06:05:06 at +2:00, so the expected moment is 04:05:06 UT. Reading it
    // at the stored +5:30 would give 00:35:06 instead.
    QTest::newRow("invalid: the person's moment") << QDateTime() << moment("1988-02-03 04:05:06", Qt::UTC);
}

// The person's offset and the stored one differ on purpose, so a position computed with the wrong
// one of the two shows up.
void TestSeries::ephemerisPositions()
{
    QFETCH(QDateTime, t);
    QFETCH(QDateTime, ut);

    Calculation calculation;
    AstroSettings settings = ChartInputs::everyPoint();
    settings.mercury = false;
    calculation.setAstroSettings(settings);
    calculation.setPersonalData(person(moment("1988-02-03 06:05:06", Qt::LocalTime), 2.0f));
    calculation.setUtc(5.5f);

    const QMap<int, EphemerisItem> positions = calculation.ephemerisPositions(t);
    // QMap returns its keys in ascending order, so the list can be written out. Id 2 is absent
    // because Mercury is switched off in the settings.
    QCOMPARE(positions.keys(), QList<int>({0, 1, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24}));
    for (auto it = positions.cbegin(); it != positions.cend(); ++it) {
        QVERIFY2(sameAngle(it->longitude, LibraryPositions::ecliptic(it.key(), ut).x()), qPrintable(QString::number(it.key())));
        double degree = 0.0;
        QCOMPARE(it->sign, Calculation::signAndDegree(it->longitude, degree));
        QCOMPARE(it->degree, degree);
    }
    // Points 10 and 24 are the two lunar nodes, half a circle apart; the sum may exceed 360, which
    // sameAngle allows for.
    QVERIFY(sameAngle(positions.value(24).longitude, positions.value(10).longitude + 180.0));
}

// Feeds hand-made points and cusps to a static function, so the expected signs, degrees and houses
// can be worked out without the ephemeris.
void TestSeries::planetInfos()
{
    // Each house is 30 degrees wide and the twelfth runs from 340 through 0 to 10. So 355.25 and
    // 5.0 both fall in house 12, while 339.999 is still in 11.
    const QList<double> cusps = {10.0, 40.0, 70.0, 100.0, 130.0, 160.0, 190.0, 220.0, 250.0, 280.0, 310.0, 340.0};
    struct Case
    {
        int id;
        double longitude;
        double declination;
        int retrograde;
        int sign;
        double degree;
        int house;
    };
    // On a cusp: the house that cusp opens. Both sides of 0 degrees: the twelfth house.
    const QList<Case> cases = {
        {0, 10.0, 3.5, 0, 0, 10.0, 1},     {1, 355.25, -20.0, 0, 11, 25.25, 12},
        {2, 5.0, 1.0, 1, 0, 5.0, 12},      {9, 339.999, -7.5, 1, 11, 9.999, 11},
        {24, 100.0, -12.0, 0, 3, 10.0, 4}, {12, 219.5, 0.0, 0, 7, 9.5, 7},
    };
    QList<Planet> points;
    for (const Case &c : cases) {
        Planet point;
        point.id = c.id;
        point.longitude = c.longitude;
        point.declination = c.declination;
        point.retrograde = c.retrograde;
        points.append(point);
    }

    const QList<PlanetInfo> rows = Calculation::planetInfos(points, cusps);
    QCOMPARE(rows.size(), cases.size());
    for (int i = 0; i < rows.size(); ++i) {
        const PlanetInfo &row = rows.at(i);
        const Case &c = cases.at(i);
        QCOMPARE(row.id, c.id);
        QCOMPARE(row.longitude, c.longitude);
        QCOMPARE(row.sign, c.sign);
        // The degree is a difference of doubles, and 339.999 - 330 need not equal the literal
        // 9.999 to the last bit, hence the tolerance.
        QVERIFY(std::fabs(row.degree - c.degree) < 1e-9);
        QCOMPARE(row.house, c.house);
        QCOMPARE(row.declination, c.declination);
        QCOMPARE(row.retrograde, c.retrograde);
    }
}

void TestSeries::illuminationPercent_data()
{
    QTest::addColumn<double>("fraction");
    QTest::addColumn<int>("percent");

    QTest::newRow("half rounds up") << 0.505 << 51;
    QTest::newRow("below half") << 0.5049 << 50;
    // 12.5 must become 13; rounding halves to the nearest even number would give 12.
    QTest::newRow("12.5") << 0.125 << 13;
    QTest::newRow("new") << 0.0 << 0;
    QTest::newRow("full") << 1.0 << 100;
    QTest::newRow("nearly full") << 0.99499 << 99;
    QTest::newRow("rounds to full") << 0.995 << 100;
}

void TestSeries::illuminationPercent()
{
    QFETCH(double, fraction);
    QFETCH(int, percent);
    QCOMPARE(Calculation::illuminationPercent(fraction), percent);
}

void TestSeries::moonIllumination_data()
{
    QTest::addColumn<QDateTime>("personUt");
    QTest::addColumn<QDateTime>("storedUt");

    // The two moments have opposite phases, about 0 and 100 percent, so mixing up the person's
    // moment and the stored one cannot go unnoticed in this row.
    QTest::newRow("new and full") << moment("2024-01-11 11:57:00", Qt::UTC) << moment("2024-01-25 17:54:00", Qt::UTC);
    QTest::newRow("quarters") << moment("2024-01-18 03:53:00", Qt::UTC) << moment("2024-02-02 23:18:00", Qt::UTC);
    QTest::newRow("crescent and gibbous") << moment("1977-05-19 21:30:00", Qt::UTC)
                                          << moment("1999-12-22 05:00:00", Qt::UTC);
}

void TestSeries::moonIllumination()
{
    QFETCH(QDateTime, personUt);
    QFETCH(QDateTime, storedUt);

    Calculation calculation;
    // The conversion to -3:00 changes the clock reading but not the instant. It has to come first,
    // because the record takes a civil date and time with the offset beside them.
    calculation.setPersonalData(person(personUt.toOffsetFromUtc(-3 * 3600), -3.0f));
    calculation.setUtc(1.0f);
    calculation.setDateTime(storedUt.toOffsetFromUtc(3600));

    // The flag picks the moment: false reads the person's, true the stored one.
    QCOMPARE(calculation.moonIllumination(SE_MOON, false), expectedIllumination(personUt));
    QCOMPARE(calculation.moonIllumination(SE_MOON, true), expectedIllumination(storedUt));
}

// The expected x is 180 plus right ascension minus sidereal time, with that difference first
// brought into the range above -180 up to 180. For 10 and 300 the difference is -290, which
// becomes 70 and gives 250.
void TestSeries::mapPoint_data()
{
    QTest::addColumn<double>("rightAscension");
    QTest::addColumn<double>("declination");
    QTest::addColumn<double>("sidereal");
    QTest::addColumn<double>("x");
    QTest::addColumn<double>("y");

    QTest::newRow("culminates at Greenwich") << 100.0 << 23.0 << 100.0 << 180.0 << 23.0;
    QTest::newRow("east") << 100.0 << -5.5 << 40.0 << 240.0 << -5.5;
    QTest::newRow("west, wraps below -180") << 10.0 << 0.0 << 300.0 << 250.0 << 0.0;
    QTest::newRow("wraps above 180") << 350.0 << 10.0 << 5.0 << 165.0 << 10.0;
    // A difference of exactly 180 stays positive, so the point lands on the right edge at 360 and
    // not on the left at 0.
    QTest::newRow("date line") << 180.0 << -23.4 << 0.0 << 360.0 << -23.4;
    QTest::newRow("southern declination kept") << 270.0 << -28.75 << 270.0 << 180.0 << -28.75;
}

void TestSeries::mapPoint()
{
    QFETCH(double, rightAscension);
    QFETCH(double, declination);
    QFETCH(double, sidereal);
    QFETCH(double, x);
    QFETCH(double, y);

    const QPointF point = Calculation::mapPoint(rightAscension, declination, sidereal);
    QVERIFY2(std::fabs(point.x() - x) < 1e-9, qPrintable(QString::number(point.x(), 'f', 9)));
    QCOMPARE(point.y(), y);
}

// The lines belong to the moment alone: another place at the same moment moves nothing, and the
// descending node stands opposite the ascending one on the globe.
void TestSeries::mapPointsOfChart()
{
    Calculation calculation;
    AstroSettings settings = ChartInputs::everyPoint();
    settings.lilith = false;
    calculation.setAstroSettings(settings);
    calculation.setPersonalData(person(moment("1990-06-15 09:30:00", Qt::LocalTime), 2.0f));
    calculation.setUtc(-7.0f);
    calculation.setDateTime(moment("2021-11-30 18:00:00", Qt::LocalTime));

    const QMap<int, QPointF> stored = calculation.mapPoints(true);
    const QMap<int, QPointF> personal = calculation.mapPoints(false);
    QCOMPARE(stored.keys(), QList<int>({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24}));
    // The two sets must differ, otherwise the comparisons with the second place below could pass
    // even if both calls used the same moment.
    QVERIFY(stored != personal);
    for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
        QVERIFY(it->x() >= 0.0 && it->x() <= 360.0);
        QVERIFY(it->y() >= -90.0 && it->y() <= 90.0);
    }
    // Longitudes on the map are compared as angles, because x values of 0 and 360 lie on the same
    // meridian.
    QVERIFY(sameAngle(stored.value(24).x(), stored.value(10).x() + 180.0));
    QVERIFY(std::fabs(stored.value(24).y() + stored.value(10).y()) < 1e-9);

    Calculation elsewhere;
    elsewhere.setAstroSettings(settings);
    // Date, time and offset equal those of the Paris record, so both births are the same instant
    // and only the coordinates differ.
    elsewhere.setPersonalData(ChartInputs::record("Lima", QDate(1990, 6, 15), QTime(9, 30), 2.0f, -12.05, -77.04));
    elsewhere.setUtc(-7.0f);
    elsewhere.setDateTime(moment("2021-11-30 18:00:00", Qt::LocalTime));
    QCOMPARE(elsewhere.mapPoints(true), stored);
    QCOMPARE(elsewhere.mapPoints(false), personal);
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc file is included after
// it because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestSeries)
#include "tst_series.moc"
