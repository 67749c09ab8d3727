#include "Calculation.h"
#include "ChartInputs.h"
#include "LibraryPositions.h"
#include "PersonalData.h"
#include "TestEnvironment.h"

#include <QTest>

#include <swephexp.h>

#include <cmath>

// Return moments are checked against the ephemeris library asked directly, in UT, at the exact
// found moment, and against a plain day-by-day scan for the first pass of the natal longitude.
namespace {

const double arcSecond = 1.0 / 3600.0;
const double tropicalYearDays = 365.2421897;

QDateTime utcMoment(const char *text)
{
    QDateTime value = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm:ss");
    value.setTimeSpec(Qt::UTC);
    return value;
}

double longitudeAt(int body, double julianDayUt)
{
    double position[6] = {};
    char error[AS_MAXCH] = {};
    swe_calc_ut(julianDayUt, body, 0, position, error);
    return position[0];
}

double longitudeAt(int body, const QDateTime &moment)
{
    return longitudeAt(body, LibraryPositions::julianDay(moment));
}

// In (-180, 180].
double signedAngle(double a, double b)
{
    double d = std::fmod(a - b, 360.0);
    if (d > 180.0)
        d -= 360.0;
    if (d <= -180.0)
        d += 360.0;
    return d;
}

// First pass of the natal longitude after the birth: a scan in steps of a quarter day, then
// halving the step that passed.
QDateTime bruteForcePass(int body, const QDateTime &birth)
{
    const double natal = longitudeAt(body, birth);
    double t = LibraryPositions::julianDay(birth);
    double before = 0.0;
    for (int i = 0; i < 4 * 366 * 260; ++i) {
        const double next = t + 0.25;
        const double now = signedAngle(longitudeAt(body, next), natal);
        if (std::fabs(now - before) < 100.0 && ((before < 0.0 && now >= 0.0) || (before > 0.0 && now <= 0.0))) {
            double low = t;
            double high = next;
            const bool forward = before < 0.0;
            for (int k = 0; k < 40; ++k) {
                const double middle = (low + high) / 2.0;
                const double d = signedAngle(longitudeAt(body, middle), natal);
                ((forward ? d < 0.0 : d > 0.0) ? low : high) = middle;
            }
            return QDateTime::fromMSecsSinceEpoch(qRound64((high - 2440587.5) * 86400000.0), Qt::UTC);
        }
        t = next;
        before = now;
    }
    return {};
}

// Born in Berlin at a hand-entered offset.
PersonalData person(const QDateTime &utcBirth, float offsetHours)
{
    const QDateTime civil = utcBirth.toOffsetFromUtc(static_cast<int>(offsetHours * 3600.0f));
    return ChartInputs::record("Berlin", civil.date(), civil.time(), offsetHours, 52.52, 13.405);
}

} // namespace

class TestReturns : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void returnIsFirstPassOfNatalLongitude_data();
    void returnIsFirstPassOfNatalLongitude();
    void consecutiveReturnsHaveNoGapNorRepeat_data();
    void consecutiveReturnsHaveNoGapNorRepeat();
    void everyPassOverAHundredAndTwentyYears_data();
    void everyPassOverAHundredAndTwentyYears();
    void bothPassesAroundAStationAreFound();
    void returnDatesReadBirthAtItsOwnOffset();
    void searchFromLaterMomentGivesFourthSolarReturn();
    void onlyBodiesHaveReturns();
};

void TestReturns::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    TestEnvironment::setComputerZone("Europe/Berlin");
}

void TestReturns::returnIsFirstPassOfNatalLongitude_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<QDateTime>("birth");
    QTest::addColumn<float>("offset");

    // Natal longitudes within a degree of 0 Aries, on both sides, for the bodies whose search
    // step crosses 0 in one go.
    QTest::newRow("Sun 359.8") << 0 << utcMoment("1985-03-20 11:23:54") << 1.0f;
    QTest::newRow("Sun 0.2") << 0 << utcMoment("2000-03-20 12:25:17") << -5.0f;
    QTest::newRow("Sun 0.01") << 0 << utcMoment("1969-03-20 19:22:34") << 0.0f;
    QTest::newRow("Sun Leo") << 0 << utcMoment("1977-08-14 06:30:00") << 5.5f;
    // This return comes 17 minutes short of a mean tropical year.
    QTest::newRow("Sun early") << 0 << utcMoment("1970-04-30 00:43:12") << 0.0f;
    QTest::newRow("Moon 0.3") << 1 << utcMoment("1987-05-22 11:55:29") << 2.0f;
    QTest::newRow("Moon 359.7") << 1 << utcMoment("2003-09-11 15:34:36") << 1.0f;
    QTest::newRow("Moon 0.02") << 1 << utcMoment("1975-01-18 04:05:53") << -3.5f;
    QTest::newRow("Moon Scorpio") << 1 << utcMoment("1992-11-05 22:10:00") << 9.0f;
    QTest::newRow("Mercury") << 2 << utcMoment("1990-01-10 12:00:00") << 1.0f;
    QTest::newRow("Venus") << 3 << utcMoment("1981-06-01 08:00:00") << 1.0f;
    QTest::newRow("Mars") << 4 << utcMoment("1971-02-02 17:45:00") << 1.0f;
    QTest::newRow("Jupiter 0.4") << 5 << utcMoment("2010-06-09 06:58:22") << 1.0f;
    QTest::newRow("Saturn 0.5") << 6 << utcMoment("1996-04-11 13:16:08") << 1.0f;
    QTest::newRow("Uranus") << 7 << utcMoment("1950-01-01 00:00:00") << 1.0f;
    QTest::newRow("Neptune") << 8 << utcMoment("1900-07-01 00:00:00") << 1.0f;
    QTest::newRow("Pluto") << 9 << utcMoment("1930-02-18 00:00:00") << 1.0f;
}

void TestReturns::returnIsFirstPassOfNatalLongitude()
{
    QFETCH(int, body);
    QFETCH(QDateTime, birth);
    QFETCH(float, offset);

    Calculation calculation;
    calculation.setUtc(offset);
    const QDateTime from = birth.toOffsetFromUtc(static_cast<int>(offset * 3600.0f));
    const QDateTime found = calculation.nextReturn(from, from, body);
    QVERIFY(found.isValid());
    QCOMPARE(found.offsetFromUtc(), static_cast<int>(offset * 3600.0f));

    const double natal = longitudeAt(body, birth);
    QVERIFY2(std::fabs(signedAngle(longitudeAt(body, found), natal)) <= arcSecond,
             qPrintable(QStringLiteral("%1 arc-seconds off")
                            .arg(signedAngle(longitudeAt(body, found), natal) * 3600.0)));

    const QDateTime expected = bruteForcePass(body, birth);
    const qint64 apart = std::llabs(found.secsTo(expected));
    // The Sun and Moon move fast enough to pin the second; the others only to name the same pass.
    QVERIFY2(apart <= (body <= 1 ? 1 : 3600),
             qPrintable(QStringLiteral("found %1, scan %2").arg(found.toUTC().toString(Qt::ISODate),
                                                                  expected.toString(Qt::ISODate))));
}

void TestReturns::consecutiveReturnsHaveNoGapNorRepeat_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<QDateTime>("start");
    QTest::addColumn<QDateTime>("end");
    QTest::addColumn<int>("returnsUpToEnd");
    QTest::addColumn<double>("shortestDays");
    QTest::addColumn<double>("longestDays");

    // Successive solar returns lie within about 18 minutes of a tropical year apart, lunar ones
    // 27.2 to 27.5 days: a skipped return doubles a gap, a repeated one makes it vanish.
    QTest::newRow("Sun from 359.8")
        << 0 << utcMoment("1985-03-20 11:23:54") << utcMoment("1993-01-01 00:00:00") << 7
        << tropicalYearDays - 0.02 << tropicalYearDays + 0.02;
    QTest::newRow("Sun from 0.2")
        << 0 << utcMoment("2000-03-20 12:25:17") << utcMoment("2003-06-01 00:00:00") << 3
        << tropicalYearDays - 0.02 << tropicalYearDays + 0.02;
    QTest::newRow("Moon from 359.7")
        << 1 << utcMoment("2003-09-11 15:34:36") << utcMoment("2004-09-11 15:34:36") << 13 << 27.2 << 27.5;
    QTest::newRow("Moon from 0.3")
        << 1 << utcMoment("1987-05-22 11:55:29") << utcMoment("1988-01-01 00:00:00") << 8 << 27.2 << 27.5;
}

void TestReturns::consecutiveReturnsHaveNoGapNorRepeat()
{
    QFETCH(int, body);
    QFETCH(QDateTime, start);
    QFETCH(QDateTime, end);
    QFETCH(int, returnsUpToEnd);
    QFETCH(double, shortestDays);
    QFETCH(double, longestDays);

    Calculation calculation;
    calculation.setUtc(1.0f);
    const QList<QDateTime> moments = calculation.returnDatesInRange(start, end, body);
    QCOMPARE(moments.size(), 1 + returnsUpToEnd + 2);
    QCOMPARE(moments.first(), start);

    const double natal = longitudeAt(body, start);
    for (int i = 1; i < moments.size(); ++i) {
        const QDateTime &moment = moments.at(i);
        QCOMPARE(moment.offsetFromUtc(), 3600);
        QVERIFY(std::fabs(signedAngle(longitudeAt(body, moment), natal)) <= arcSecond);
        const double days = moments.at(i - 1).msecsTo(moment) / 86400000.0;
        QVERIFY2(days >= shortestDays && days <= longestDays,
                 qPrintable(QStringLiteral("return %1 comes %2 days after the one before").arg(i).arg(days)));
        QCOMPARE(moment > end, i > returnsUpToEnd);
    }
}

void TestReturns::everyPassOverAHundredAndTwentyYears_data()
{
    QTest::addColumn<int>("body");
    QTest::addColumn<double>("scanDays");
    // The plain scan's step: short enough that no body turns and passes twice inside it.
    QTest::newRow("Moon") << 1 << 0.5;
    QTest::newRow("Mercury") << 2 << 0.5;
    QTest::newRow("Venus") << 3 << 1.0;
    QTest::newRow("Mars") << 4 << 1.0;
    QTest::newRow("Jupiter") << 5 << 2.0;
    QTest::newRow("Saturn") << 6 << 2.0;
    QTest::newRow("Uranus") << 7 << 4.0;
    QTest::newRow("Neptune") << 8 << 4.0;
    QTest::newRow("Pluto") << 9 << 4.0;
}

// Every pass of the natal longitude, retrograde ones included, against a plain scan that looks at
// the side of the natal longitude only.
void TestReturns::everyPassOverAHundredAndTwentyYears()
{
    QFETCH(int, body);
    QFETCH(double, scanDays);
    const QDateTime birth = utcMoment("1994-03-30 19:00:00");
    const QDateTime end = birth.addYears(120);

    Calculation calculation;
    calculation.setUtc(0.0f);
    const QList<QDateTime> found = calculation.returnDatesInRange(birth, end, body);

    const double natal = longitudeAt(body, birth);
    QList<double> passes; // Julian day at the end of the scan step that passed
    const double last = LibraryPositions::julianDay(found.last()) + 1.0;
    double t = LibraryPositions::julianDay(birth);
    double before = 0.0;
    while (t < last) {
        const double next = t + scanDays;
        const double now = signedAngle(longitudeAt(body, next), natal);
        if (std::fabs(now - before) < 180.0 && ((before < 0.0 && now >= 0.0) || (before > 0.0 && now <= 0.0)))
            passes << next;
        t = next;
        before = now;
    }

    QCOMPARE(found.size() - 1, passes.size());
    for (int i = 1; i < found.size(); ++i) {
        const double jd = LibraryPositions::julianDay(found.at(i));
        QVERIFY2(jd > passes.at(i - 1) - scanDays - 1.0 / 86400 && jd <= passes.at(i - 1) + 1.0 / 86400,
                 qPrintable(QStringLiteral("return %1 at %2 is not the scan's pass")
                                .arg(i).arg(found.at(i).toString(Qt::ISODate))));
        QVERIFY(std::fabs(signedAngle(longitudeAt(body, found.at(i)), natal)) <= arcSecond);
    }
}

void TestReturns::bothPassesAroundAStationAreFound()
{
    // Natal Saturn at 337.195 degrees: in June 2023 Saturn passes it, turns at 337.23 degrees on
    // the 17th and passes it again backwards, all inside one step of the coarse scan.
    const QDateTime birth = utcMoment("1994-03-30 19:00:00");
    Calculation calculation;
    calculation.setUtc(0.0f);
    const QList<QDateTime> found = calculation.returnDatesInRange(birth, utcMoment("2023-01-01 00:00:00"), 6);
    QCOMPARE(found.size(), 1 + 2 + 2);
    QCOMPARE(found.at(1).date(), QDate(1994, 9, 26));
    QCOMPARE(found.at(2).date(), QDate(1994, 12, 21));
    QCOMPARE(found.at(3).date(), QDate(2023, 6, 13));
    QCOMPARE(found.at(4).date(), QDate(2023, 6, 22));
}

void TestReturns::returnDatesReadBirthAtItsOwnOffset()
{
    // Born in New York, the chart asked from Berlin: the stored offset is not the birth's.
    const QDateTime birthUtc = utcMoment("1979-10-03 23:40:00");
    Calculation calculation;
    calculation.setPersonalData(person(birthUtc, -5.0f));
    calculation.setUtc(1.0f);

    const QList<QDateTime> moments = calculation.returnDates(QDateTime(), 0);
    QCOMPARE(moments.size(), 3);
    QCOMPARE(moments.at(0), birthUtc);
    QCOMPARE(moments.at(0).offsetFromUtc(), -5 * 3600);
    const double natal = longitudeAt(0, birthUtc);
    for (int i = 1; i < 3; ++i) {
        QCOMPARE(moments.at(i).offsetFromUtc(), 3600);
        QVERIFY(std::fabs(signedAngle(longitudeAt(0, moments.at(i)), natal)) <= arcSecond);
        QVERIFY(std::fabs(moments.at(i - 1).msecsTo(moments.at(i)) / 86400000.0 - tropicalYearDays) < 0.02);
    }

    // Asked with a return, the list holds the next one.
    const QList<QDateTime> next = calculation.returnDates(moments.at(1), 0);
    QCOMPARE(next.size(), 1);
    QVERIFY(std::llabs(next.first().secsTo(moments.at(2))) <= 1);
}

void TestReturns::searchFromLaterMomentGivesFourthSolarReturn()
{
    const QDateTime birth = utcMoment("1985-03-20 11:23:54").toOffsetFromUtc(3600);
    Calculation calculation;
    calculation.setUtc(1.0f);
    const QDateTime after = birth.addYears(3).addMonths(2);
    const QDateTime fourth = calculation.nextReturn(birth, after, 0);
    const QList<QDateTime> returns = calculation.returnDatesInRange(birth, after, 0);

    QCOMPARE(returns.size(), 1 + 3 + 2);
    QVERIFY(std::llabs(fourth.secsTo(returns.at(4))) <= 1);
    const double monthsAfter = after.msecsTo(fourth) / 86400000.0 / 30.44;
    QVERIFY(monthsAfter > 9.5 && monthsAfter < 10.5);
}

void TestReturns::onlyBodiesHaveReturns()
{
    const QDateTime birth = utcMoment("1985-03-20 11:23:54");
    Calculation calculation;
    for (const int id : {-1, 10, 12, 24}) {
        QVERIFY(!calculation.nextReturn(birth, birth, id).isValid());
        QVERIFY(calculation.returnDates(birth, id).isEmpty());
        QCOMPARE(calculation.returnDatesInRange(birth, birth.addYears(2), id), QList<QDateTime>{birth});
    }
}

QTEST_GUILESS_MAIN(TestReturns)
#include "tst_returns.moc"
