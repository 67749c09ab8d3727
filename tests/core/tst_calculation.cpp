/*
 * Checks chart positions, time conversion and aspect searches of the calculation class, partly
 * against the swetest program and partly against hand-made tables. The chart test sets the
 * computer's time zone, hands over a person's record and a second stored moment, and compares
 * points, cusps and angles for both. The aspect tests build small point lists and turn the results
 * into short texts such as "0-1 trine", so order and content are compared together. Zone and
 * settings are shared by the whole process, which is why cleanup() resets both after each data
 * row.
 */
#include "AspectDescriptionCommon.h"
#include "Calculation.h"
#include "ChartInputs.h"
#include "LibraryPositions.h"
#include "PersonalData.h"
#include "TestEnvironment.h"

#include <QHash>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <cmath>
#include <limits>

namespace {

// Results must not depend on where the computer stands, so time-sensitive tests run once per zone.
// Kolkata and St John's add half-hour offsets on either side of UT.
const QByteArray computerZones[] = {"UTC", "Europe/Berlin", "Asia/Kolkata", "America/St_Johns"};
// Tolerance in degrees, about 0.000139.
const double halfArcSecond = 0.5 / 3600.0;
const char *const ephemerisFolder = "/usr/share/libswe/ephe";

// Positions of one moment and place as the reference program prints them.
struct Reference
{
    // All three tables use the names swetest prints, such as "Sun", "house 1" or "MC". A name that
    // is missing reads as 0.0, so the chart test first checks that enough lines arrived.
    QHash<QString, double> longitude;
    QHash<QString, double> speed;
    QHash<QString, double> declination;
};

// Translates a point id into the name swetest prints. Ids without an entry, such as 24 to 26, give
// an empty string; the chart test handles those before it asks for a name.
QString referenceName(int id)
{
    static const QHash<int, QString> names = {
        {0, "Sun"}, {1, "Moon"}, {2, "Mercury"}, {3, "Venus"}, {4, "Mars"}, {5, "Jupiter"}, {6, "Saturn"},
        {7, "Uranus"}, {8, "Neptune"}, {9, "Pluto"}, {10, "mean Node"}, {12, "mean Apogee"}};
    return names.value(id);
}

QStringList referenceArguments(const QDateTime &ut, double latitude, double longitude)
{
    // Fields are requested as name, longitude, speed and declination, separated by commas, and
    // reference() reads them by position. The house argument takes longitude before latitude, the
    // reverse of this function's parameters. Seconds are the finest unit passed on, so fractions
    // of a second would be lost.
    return {QStringLiteral("-b%1").arg(ut.date().toString("d.M.yyyy")),
            QStringLiteral("-ut%1").arg(ut.time().toString("hh:mm:ss")),
            "-p0123456789mA",
            QStringLiteral("-house%1,%2,P").arg(longitude, 0, 'f', 6).arg(latitude, 0, 'f', 6),
            "-fPlsd", "-g,", "-head", "-eswe", QStringLiteral("-edir%1").arg(ephemerisFolder)};
}

// Runs swetest on the same Debian data files; each moment and place once per test run.
Reference reference(const QDateTime &ut, double latitude, double longitude)
{
    // Each chart comes back once per computer zone with the same UT. The cache cuts 37 charts x 2
    // moments x 4 zones = 296 program runs down to 74. The key is the full argument list, so a
    // change to any argument gives a new entry.
    static QHash<QString, Reference> cache;
    const QStringList arguments = referenceArguments(ut, latitude, longitude);
    const QString key = arguments.join(' ');
    if (cache.contains(key))
        return cache.value(key);
    QProcess process;
    process.start("swetest", arguments);
    // Waits up to 30 seconds. qFatal() ends the whole run, since comparing against empty tables
    // would only give misleading failures.
    if (!process.waitForFinished(30000))
        qFatal("swetest did not finish");
    Reference result;
    const QStringList lines = QString::fromLatin1(process.readAllStandardOutput()).split('\n');
    for (const QString &line : lines) {
        const QStringList fields = line.split(',');
        if (fields.size() < 4)
            continue; // the polar-circle notice and the blank last line
        // Trims the padding and reduces inner runs of blanks to one, so a padded house number
        // still matches the name "house 1" used in the lookup.
        const QString name = fields.at(0).simplified();
        result.longitude.insert(name, fields.at(1).toDouble());
        result.speed.insert(name, fields.at(2).toDouble());
        result.declination.insert(name, fields.at(3).toDouble());
    }
    cache.insert(key, result);
    return result;
}

// Distance along the shorter arc, from 0 to 180. For 359.9 and 0.1 the plain difference is 359.8,
// and the smaller of 359.8 and 0.2 is returned.
double angleDifference(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

QDateTime dateTime(const char *text, Qt::TimeSpec spec = Qt::LocalTime)
{
    QDateTime value = QDateTime::fromString(QString::fromLatin1(text), "yyyy-MM-dd hh:mm:ss");
    // Changes only how the reading is understood; date and clock time stay as parsed. With the
    // default a value carries no offset of its own, which is what the tests of the stored offset
    // need.
    value.setTimeSpec(spec);
    return value;
}

using Points = QList<QPair<int, double>>; // point id, longitude

// Fills in id and longitude alone; the other fields keep their initial values.
QList<Planet> planets(const Points &points)
{
    QList<Planet> list;
    for (const auto &point : points) {
        Planet planet;
        planet.id = point.first;
        planet.longitude = point.second;
        list.append(planet);
    }
    return list;
}

// "id1-id2 key" for each aspect, in list order.
QStringList describe(const QList<Aspect> &aspects)
{
    QStringList texts;
    for (const Aspect &aspect : aspects)
        texts.append(QStringLiteral("%1-%2 %3").arg(aspect.id1).arg(aspect.id2).arg(aspect.key));
    return texts;
}

// Replaces the whole set of flags, so the other flags go back to what a new AstroSettings holds.
// The pointer returned is the address of the argument and passes on no ownership.
Calculation *withAspectKinds(Calculation &calculation, bool major, bool minor)
{
    AstroSettings settings;
    settings.majorAspects = major;
    settings.minorAspects = minor;
    calculation.setAstroSettings(settings);
    return &calculation;
}

Aspect aspectOf(int id1, int id2, int definition)
{
    Aspect aspect;
    // Assigns to the base part of the aspect, which copies the definition in one step and leaves
    // the aspect's own fields alone; the two ids follow.
    static_cast<AspectDescription &>(aspect) = AspectDescriptionCommon().aspect(definition);
    aspect.id1 = id1;
    aspect.id2 = id2;
    return aspect;
}

} // namespace

// The slots run in the order in which they are declared here, and each _data slot supplies the
// rows for its partner.
class TestCalculation : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanup();

    void chartsAgreeWithReference_data();
    void chartsAgreeWithReference();
    void sunSignUsesRecordOffset_data();
    void sunSignUsesRecordOffset();
    void julianDayReadsExplicitOffsets_data();
    void julianDayReadsExplicitOffsets();
    void chartPointsFollowFlags();
    void pointTheLibraryCannotComputeIsMissing();
    void stackingLevels_data();
    void stackingLevels();
    void houseOf_data();
    void houseOf();
    void signAndDegree_data();
    void signAndDegree();
    void toDegMinSec_data();
    void toDegMinSec();
    void anglesThatAreNoNumber_data();
    void anglesThatAreNoNumber();
    void lastCalculationFreesMutex();

    void aspectsBetween_data();
    void aspectsBetween();
    void aspectsWithinAndAcrossCharts();
    void aspectCarriesDefinitionAndComparedLongitudes();
    void orbsComeFromStoreOrHandedDefinitions();
    void removeMirroredAspects();
    void indexOfAspect_data();
    void indexOfAspect();
};

void TestCalculation::initTestCase()
{
    TestEnvironment::requireIsolatedHome();
    // If this check fails in initTestCase(), QtTest skips the test functions, so a missing program
    // shows up as one clear message.
    QVERIFY2(!QStandardPaths::findExecutable("swetest").isEmpty(), "swetest is needed for the reference positions");
}

void TestCalculation::cleanup()
{
    // Runs after each data row, including failed ones, so a zone set by one test does not leak
    // into the next.
    TestEnvironment::setComputerZone("UTC");
    TestEnvironment::clearSettings(); // the "Custom" preset, equal to the Natal table
}

void TestCalculation::chartsAgreeWithReference_data()
{
    QTest::addColumn<QByteArray>("computerZone");
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<double>("latitude");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<float>("offset");
    QTest::addColumn<QDateTime>("expectedUt"); // worked out by hand and with Python's zoneinfo

    struct Chart
    {
        // Plain C strings keep the table readable; they are converted when the rows are added
        // below.
        const char *name;
        const char *local;
        double latitude;
        double longitude;
        const char *zone; // empty: the manual offset holds
        float offset;
        const char *ut;
    };
    // Rows with a zone carry offset 0.0, so using the offset in place of the zone misses the
    // expected UT everywhere but in Reykjavik. Several rows cross a date line in time: Kolkata
    // 1901 at 00:00 minus 5:30 is 18:30 on 31 December 1900. Berlin 1945 is three hours ahead, so
    // 12:00 becomes 09:00.
    const Chart charts[] = {
        {"London 1800", "1800-01-01 00:00:00", 51.5074, -0.1278, "", 0.0f, "1800-01-01 00:00:00"},
        {"Brussels 1815", "1815-06-18 11:30:00", 50.8503, 4.3517, "", 1.0f, "1815-06-18 10:30:00"},
        {"Rio 1847", "1847-03-10 06:15:00", -22.9068, -43.1729, "", -3.0f, "1847-03-10 09:15:00"},
        {"Port Said 1869", "1869-11-17 23:45:00", 31.2653, 32.3019, "", 2.0f, "1869-11-17 21:45:00"},
        {"Sydney 1888", "1888-08-08 08:08:08", -33.8688, 151.2093, "", 10.0f, "1888-08-07 22:08:08"},
        {"Kolkata 1901 midnight", "1901-01-01 00:00:00", 22.5726, 88.3639, "", 5.5f, "1900-12-31 18:30:00"},
        {"Berlin 1916 first summer time", "1916-07-01 07:30:00", 52.52, 13.405, "Europe/Berlin", 0.0f, "1916-07-01 05:30:00"},
        {"New York 1920 summer time", "1920-07-01 12:00:00", 40.7128, -74.006, "America/New_York", 0.0f, "1920-07-01 16:00:00"},
        {"Buenos Aires 1932", "1932-10-10 10:10:00", -34.6037, -58.3816, "America/Buenos_Aires", 0.0f, "1932-10-10 14:10:00"},
        {"London 1937 summer time", "1937-07-15 18:00:00", 51.5074, -0.1278, "Europe/London", 0.0f, "1937-07-15 17:00:00"},
        {"London 1944 double summer time", "1944-06-06 06:30:00", 51.5074, -0.1278, "Europe/London", 0.0f, "1944-06-06 04:30:00"},
        {"Berlin 1945 double summer time", "1945-05-24 12:00:00", 52.52, 13.405, "Europe/Berlin", 0.0f, "1945-05-24 09:00:00"},
        {"Kolkata 1948", "1948-08-15 00:30:00", 22.5726, 88.3639, "Asia/Kolkata", 0.0f, "1948-08-14 19:00:00"},
        {"Los Angeles 1955", "1955-11-05 01:22:00", 34.0522, -118.2437, "America/Los_Angeles", 0.0f, "1955-11-05 09:22:00"},
        {"St John's 1962", "1962-02-20 14:47:00", 47.5615, -52.7126, "America/St_Johns", 0.0f, "1962-02-20 18:17:00"},
        {"Sydney 1966", "1966-04-24 02:30:00", -33.8688, 151.2093, "Australia/Sydney", 0.0f, "1966-04-23 16:30:00"},
        {"Chicago 1969", "1969-07-20 20:17:00", 41.8781, -87.6298, "America/Chicago", 0.0f, "1969-07-21 01:17:00"},
        {"Kathmandu 1971", "1971-08-01 00:15:00", 27.7172, 85.324, "Asia/Kathmandu", 0.0f, "1971-07-31 18:45:00"},
        {"Quito 1975", "1975-03-21 06:45:00", -0.1807, -78.4678, "America/Guayaquil", 0.0f, "1975-03-21 11:45:00"},
        {"Adelaide 1977 summer time", "1977-12-31 23:59:00", -34.9285, 138.6007, "Australia/Adelaide", 0.0f, "1977-12-31 13:29:00"},
        {"Sao Paulo 1983 summer time", "1983-03-15 03:00:00", -23.5505, -46.6333, "America/Sao_Paulo", 0.0f, "1983-03-15 06:00:00"},
        {"Longyearbyen 1985 polar", "1985-06-21 12:00:00", 78.2232, 15.6267, "Arctic/Longyearbyen", 0.0f, "1985-06-21 10:00:00"},
        {"Kathmandu 1986", "1986-10-26 10:10:00", 27.7172, 85.324, "Asia/Kathmandu", 0.0f, "1986-10-26 04:25:00"},
        {"South Atlantic 1990", "1990-06-21 12:00:00", -60.0, -45.0, "", -3.0f, "1990-06-21 15:00:00"},
        {"Tehran 1994", "1994-09-30 16:40:00", 35.6892, 51.389, "Asia/Tehran", 0.0f, "1994-09-30 13:10:00"},
        {"Bucharest 1999", "1999-08-11 11:03:00", 44.4268, 26.1025, "Europe/Bucharest", 0.0f, "1999-08-11 08:03:00"},
        {"Auckland 2000 summer time", "2000-01-01 00:00:00", -36.8485, 174.7633, "Pacific/Auckland", 0.0f, "1999-12-31 11:00:00"},
        {"Reykjavik 2003", "2003-05-31 04:00:00", 64.1466, -21.9426, "Atlantic/Reykjavik", 0.0f, "2003-05-31 04:00:00"},
        {"Kolkata 2008 leap day", "2008-02-29 06:30:00", 22.5726, 88.3639, "Asia/Kolkata", 0.0f, "2008-02-29 01:00:00"},
        {"Berlin 2016 after the change", "2016-03-27 03:30:00", 52.52, 13.405, "Europe/Berlin", 0.0f, "2016-03-27 01:30:00"},
        {"Anchorage 2020", "2020-12-21 18:20:00", 61.2181, -149.9003, "America/Anchorage", 0.0f, "2020-12-22 03:20:00"},
        {"Mexico City 2024", "2024-04-08 13:30:00", 19.4326, -99.1332, "America/Mexico_City", 0.0f, "2024-04-08 19:30:00"},
        {"Johannesburg 2050", "2050-07-04 09:00:00", -26.2041, 28.0473, "Africa/Johannesburg", 0.0f, "2050-07-04 07:00:00"},
        {"St John's 2100", "2100-01-01 12:00:00", 47.5615, -52.7126, "", -3.5f, "2100-01-01 15:30:00"},
        {"Darwin 2199", "2199-05-05 05:05:00", -12.4634, 130.8456, "", 9.5f, "2199-05-04 19:35:00"},
        {"Honolulu 2300", "2300-10-10 22:00:00", 21.3069, -157.8583, "", -10.0f, "2300-10-11 08:00:00"},
        {"Gulf of Guinea 2399", "2399-12-31 12:00:00", 0.0, 0.0, "", 0.0f, "2399-12-31 12:00:00"},
    };
    // The expected UT is the same for each computer zone, so a calculation that let the computer's
    // zone in would fail in at least some of the rows.
    for (const QByteArray &computerZone : computerZones) {
        for (const Chart &chart : charts) {
            QTest::addRow("%s, computer in %s", chart.name, computerZone.constData())
                << computerZone << dateTime(chart.local) << chart.latitude << chart.longitude
                << QString::fromLatin1(chart.zone) << chart.offset << dateTime(chart.ut, Qt::UTC);
        }
    }
}

// Every point, cusp and angle at the person's moment and at a stored moment 40 days later.
void TestCalculation::chartsAgreeWithReference()
{
    QFETCH(QByteArray, computerZone);
    QFETCH(QDateTime, local);
    QFETCH(double, latitude);
    QFETCH(double, longitude);
    QFETCH(QString, zone);
    QFETCH(float, offset);
    QFETCH(QDateTime, expectedUt);
    // Has to come before the record is built and any time is converted, since local times are read
    // in the zone set here.
    TestEnvironment::setComputerZone(computerZone);

    Calculation calculation;
    calculation.setPersonalData(ChartInputs::inZone(local, zone, offset, latitude, longitude));
    calculation.setAstroSettings(ChartInputs::everyPoint());
    // The stored moment is handed over as civil time at its own offset of +3:30.
    const QDateTime storedUt = expectedUt.addDays(40);
    // 3.5 hours are 12600 seconds. For the 1800 chart the stored UT is 10 February 00:00, handed
    // over as 03:30, and toUtc() must take it back to 00:00.
    calculation.setUtc(3.5f);
    calculation.setDateTime(QDateTime(storedUt.addSecs(12600).date(), storedUt.addSecs(12600).time(), Qt::UTC));

    // An empty date means the person's own moment to julianDay() but the stored moment to toUtc(),
    // so these two lines cover both.
    QCOMPARE(calculation.julianDay(QDateTime()), LibraryPositions::julianDay(expectedUt));
    QCOMPARE(calculation.julianDay(calculation.toUtc(QDateTime())), LibraryPositions::julianDay(storedUt));

    for (const bool atStored : {false, true}) {
        const QDateTime ut = atStored ? storedUt : expectedUt;
        const Reference expected = reference(ut, latitude, longitude);
        // Twelve bodies, twelve cusps, Ascendant and MC make 26 names; fewer means that swetest
        // printed an error in place of a table.
        QVERIFY2(expected.longitude.size() >= 26, "swetest printed no positions");
        const QString moment = atStored ? "stored moment" : "person's moment";

        // The flag picks the moment: false for the person's own, true for the stored one. The same
        // flag goes into each call, or angles and bodies would belong to different times.
        const double asc = calculation.ascendant(atStored);
        const double mc = calculation.midheaven(atStored);
        const QList<double> cusps = calculation.houseCusps(atStored);
        QVERIFY2(angleDifference(asc, expected.longitude.value("Ascendant")) < halfArcSecond, qPrintable(moment));
        QVERIFY2(angleDifference(mc, expected.longitude.value("MC")) < halfArcSecond, qPrintable(moment));
        QCOMPARE(cusps.size(), 12);
        for (int i = 0; i < 12; ++i) {
            const double cusp = expected.longitude.value(QStringLiteral("house %1").arg(i + 1));
            QVERIFY2(angleDifference(cusps.at(i), cusp) < halfArcSecond, qPrintable(QStringLiteral("%1, cusp %2").arg(moment).arg(i + 1)));
        }

        const QList<Planet> points = calculation.chartPoints(asc, mc, true, atStored);
        QList<int> ids;
        for (const Planet &point : points)
            ids.append(point.id);
        // The order matters to the loop below: the ascending node (10) comes before the descending
        // node (24), which is checked against the values remembered from it.
        QCOMPARE(ids, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12, 25, 26}));

        double nodeLongitude = 0.0;
        double nodeDeclination = 0.0;
        for (const Planet &point : points) {
            const QString what = QStringLiteral("%1, point %2").arg(moment).arg(point.id);
            QVERIFY2(point.longitude >= 0.0 && point.longitude < 360.0, qPrintable(what));
            const int house = Calculation::houseOf(point.longitude, cusps);
            // Checked for the polar chart too, where the houses can be very uneven.
            QVERIFY2(house >= 1 && house <= 12, qPrintable(what));
            if (point.id == PointId::Ascendant || point.id == PointId::Midheaven) {
                // The Ascendant lies on the first cusp and the Midheaven on the tenth, and a cusp
                // belongs to the house it opens, hence houses 1 and 10.
                QCOMPARE(house, point.id == PointId::Ascendant ? 1 : 10);
                QVERIFY(!point.isBody);
                continue;
            }
            QVERIFY(point.isBody);
            if (point.id == PointId::DescendingNode) {
                // The sum may exceed 360, which angleDifference() evens out: a node at 200 gives
                // 380, and against 20 that is a difference of 0.
                QVERIFY2(angleDifference(point.longitude, nodeLongitude + 180.0) < 1e-9, qPrintable(what));
                QCOMPARE(point.declination, -nodeDeclination);
                QCOMPARE(point.retrograde, 0);
                continue;
            }
            const QString name = referenceName(point.id);
            QVERIFY2(angleDifference(point.longitude, expected.longitude.value(name)) < halfArcSecond, qPrintable(what));
            QVERIFY2(std::fabs(point.declination - expected.declination.value(name)) < halfArcSecond, qPrintable(what));
            // Only points 2 to 9 are marked as retrograde. The mean node runs backwards all the
            // time, so its negative speed must not set the mark.
            const bool moving = point.id >= 2 && point.id <= 9;
            QCOMPARE(point.retrograde, moving && expected.speed.value(name) < 0.0 ? 1 : 0);
            if (point.id == PointId::AscendingNode) {
                // Kept for the descending node, which comes next in the list and has no line of
                // its own in the reference.
                nodeLongitude = point.longitude;
                nodeDeclination = point.declination;
            }
        }
    }
}

void TestCalculation::sunSignUsesRecordOffset_data()
{
    // The Sun enters Aries on 2000-03-20 at 07:35 UT.
    QTest::addColumn<QByteArray>("computerZone");
    QTest::addColumn<QString>("zone");
    QTest::addColumn<float>("offset");
    QTest::addColumn<QDateTime>("local");
    QTest::addColumn<int>("sign");
    // Sign 11 is Pisces and 0 is Aries. Two moments would land in the wrong sign if the clock time
    // were taken as UT: 10:00 at +5:30 is 04:30 UT, still before the change, and 05:00 at -3:30 is
    // 08:30 UT, already after it. The Berlin row lies only five minutes past the change.
    for (const QByteArray &computerZone : computerZones) {
        const char *z = computerZone.constData();
        QTest::addRow("+5:30 manual, 10:00 is 04:30 UT, computer in %s", z)
            << computerZone << QString() << 5.5f << dateTime("2000-03-20 10:00:00") << 11;
        QTest::addRow("Kolkata zone, 10:00 is 04:30 UT, computer in %s", z)
            << computerZone << QString("Asia/Kolkata") << 0.0f << dateTime("2000-03-20 10:00:00") << 11;
        QTest::addRow("-3:30 manual, 05:00 is 08:30 UT, computer in %s", z)
            << computerZone << QString() << -3.5f << dateTime("2000-03-20 05:00:00") << 0;
        QTest::addRow("Berlin zone, 08:40 is 07:40 UT, computer in %s", z)
            << computerZone << QString("Europe/Berlin") << 0.0f << dateTime("2000-03-20 08:40:00") << 0;
    }
}

void TestCalculation::sunSignUsesRecordOffset()
{
    QFETCH(QByteArray, computerZone);
    QFETCH(QString, zone);
    QFETCH(float, offset);
    QFETCH(QDateTime, local);
    QFETCH(int, sign);
    TestEnvironment::setComputerZone(computerZone);

    // Place 0, 0 will do here, as only the Sun's sign is asked for.
    const PersonalData data = ChartInputs::inZone(local, zone, offset, 0.0, 0.0);
    Calculation calculation;
    calculation.setPersonalData(data);
    // Without a date the person's record decides, with its zone or its manual offset.
    QCOMPARE(calculation.sunSign(QDateTime()), sign);
    // The date passed next has no offset of its own, so this must be set first. utcOffset() also
    // covers records that name a zone instead of a manual offset.
    calculation.setUtc(data.utcOffset());
    QCOMPARE(calculation.sunSign(local), sign); // no offset of its own: read at the stored one
}

void TestCalculation::julianDayReadsExplicitOffsets_data()
{
    QTest::addColumn<QByteArray>("computerZone");
    for (const QByteArray &computerZone : computerZones)
        QTest::addRow("computer in %s", computerZone.constData()) << computerZone;
}

void TestCalculation::julianDayReadsExplicitOffsets()
{
    QFETCH(QByteArray, computerZone);
    TestEnvironment::setComputerZone(computerZone);
    // 2000-01-01 12:00 UT is Julian day 2451545.0.
    const double previousDay2030 = 2451545.0 + 8.5 / 24.0;

    Calculation calculation;
    calculation.setPersonalData(ChartInputs::inZone(dateTime("2000-01-02 02:00:00"), QString(), 5.5f, 0.0, 0.0));
    QCOMPARE(calculation.julianDay(QDateTime()), previousDay2030);

    // From here on a date without an offset of its own is read at +5:30, whatever zone the
    // computer is in.
    calculation.setUtc(5.5f);
    QCOMPARE(calculation.julianDay(dateTime("2000-01-02 02:00:00")), previousDay2030);
    // A date marked as UTC ignores the stored offset: 02:00 on 2 January is 14 hours after noon of
    // the day before.
    QCOMPARE(calculation.julianDay(dateTime("2000-01-02 02:00:00", Qt::UTC)), 2451545.0 + 14.0 / 24.0);
    // The date's own offset wins over the stored +5:30: 17:00 at -3:30 is 20:30 UT, again 8.5
    // hours after noon.
    QCOMPARE(calculation.julianDay(QDateTime(QDate(2000, 1, 1), QTime(17, 0), Qt::OffsetFromUTC, -3 * 3600 - 1800)),
             2451545.0 + 8.5 / 24.0);

    calculation.setDateTime(dateTime("2000-01-02 02:00:00"));
    QCOMPARE(calculation.toUtc(QDateTime()), dateTime("2000-01-01 20:30:00", Qt::UTC));
    // The stored moment is kept as a clock reading and converted only on request. Changing the
    // offset afterwards therefore moves it: 02:00 at -5:30 is 07:30 UT.
    calculation.setUtc(-5.5f);
    QCOMPARE(calculation.toUtc(QDateTime()), dateTime("2000-01-02 07:30:00", Qt::UTC));
}

namespace {
// A Qt message handler is a plain function with no way to pass an object in, so the messages are
// collected in a variable at file level.
QStringList loggedMessages;
void keepMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    loggedMessages << message;
}
} // namespace

// In the year 4000 the library has neither data files nor its fallback theory for the bodies:
// they are left out (no 0 Aries in their place) and the library's message is logged; the node
// and the apogee, which it computes without files, stay.
void TestCalculation::pointTheLibraryCannotComputeIsMissing()
{
    Calculation calculation;
    calculation.setPersonalData(ChartInputs::inZone(dateTime("4000-01-01 12:00:00"), QString(), 0.0f, 48.0, 11.0));
    calculation.setAstroSettings(ChartInputs::everyPoint());
    // Emptied just before the handler goes in, so that what is found later comes from the call
    // below.
    loggedMessages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(keepMessage);
    const QList<Planet> points = calculation.chartPoints(100.0, 10.0, true, false);
    // The handler is put back before the checks, because a failing QCOMPARE leaves the function at
    // once and would leave it installed.
    qInstallMessageHandler(previous);

    QList<int> ids;
    for (const Planet &point : points)
        ids.append(point.id);
    // Bodies 0 to 9 are gone. The nodes, the apogee and the two angles, which are handed in as
    // arguments, remain in their usual order.
    QCOMPARE(ids, (QList<int>{10, 24, 12, 25, 26}));
    QVERIFY(!loggedMessages.isEmpty());
    // The prefix takes 7 characters, so a length above 10 makes sure that some text from the
    // library follows it.
    QVERIFY2(loggedMessages.first().startsWith("Error: ") && loggedMessages.first().size() > 10,
             qPrintable(loggedMessages.first()));
}

void TestCalculation::chartPointsFollowFlags()
{
    Calculation calculation;
    calculation.setPersonalData(ChartInputs::inZone(dateTime("1990-05-05 12:00:00"), QString(), 2.0f, 48.0, 11.0));

    AstroSettings anglesOnly;
    // Clears each flag first, because a new AstroSettings may have some switched on.
    for (int flag = AstroSettings::flagCount - 1; flag >= 0; --flag)
        anglesOnly.setFlag(flag, false);
    anglesOnly.ascendant = true;
    anglesOnly.meridian = true;
    calculation.setAstroSettings(anglesOnly);
    // With the third argument false the flags decide which points appear. The two longitudes
    // passed in must come back unchanged as the angles.
    const QList<Planet> angles = calculation.chartPoints(100.0, 10.0, false, false);
    QCOMPARE(angles.size(), 2);
    QCOMPARE(angles.at(0).id, 25);
    QCOMPARE(angles.at(0).longitude, 100.0);
    QCOMPARE(angles.at(1).id, 26);
    QCOMPARE(angles.at(1).longitude, 10.0);
    for (const Planet &angle : angles) {
        QCOMPARE(angle.level, 0);
        QCOMPARE(angle.retrograde, 0);
        // A point of the ecliptic: sin(declination) = sin(obliquity) sin(longitude), with the
        // obliquity of 1990 near 23.44 degrees.
        const double radians = M_PI / 180.0;
        // At longitude 100 the sine is 0.985, and times 0.398 for the obliquity that is 0.392, a
        // declination of about 23.06 degrees. The tolerance of 0.01 leaves room for the rounded
        // obliquity.
        const double expected = std::asin(std::sin(23.44 * radians) * std::sin(angle.longitude * radians)) / radians;
        QVERIFY2(std::fabs(angle.declination - expected) < 0.01, qPrintable(QString::number(angle.declination)));
        QVERIFY(!angle.isBody);
    }

    // The whole set leaves the ascending node out while its own flag is off.
    QList<int> ids;
    // With the third argument true the bodies appear although their flags are off. Point 10 alone
    // is missing, while its opposite, 24, is still there.
    const QList<Planet> all = calculation.chartPoints(0.0, 0.0, true, false);
    for (const Planet &point : all)
        ids.append(point.id);
    QCOMPARE(ids, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 24, 12, 25, 26}));
}

void TestCalculation::stackingLevels_data()
{
    QTest::addColumn<QList<double>>("longitudes");
    QTest::addColumn<QList<int>>("levels");
    // In each row the expected level is the lowest one not held by an earlier point less than 5
    // degrees away. Here 14 is close to 10 and 12 and climbs to level 2, while 15 is exactly 5
    // from the point at 10, so level 0 is free again.
    QTest::newRow("a close group climbs, then takes the level freed") << QList<double>{10, 12, 14, 15}
                                                                      << QList<int>{0, 1, 2, 0};
    QTest::newRow("a chain: the neighbour's level is taken") << QList<double>{95.5, 100, 100.8}
                                                             << QList<int>{0, 1, 0};
    // The point at 4.999 is close to both earlier points, which share level 0, so it moves up by
    // one step only.
    QTest::newRow("exactly 5 apart is not close") << QList<double>{0, 5, 4.999} << QList<int>{0, 0, 1};
    // Distances run over the zero point: 0.3 is 0.7 from 359.6, and 357 is 2.6 and 3.3 from the
    // two before it, which leaves level 2.
    QTest::newRow("close across 0 degrees") << QList<double>{359.6, 0.3, 357} << QList<int>{0, 1, 2};
}

void TestCalculation::stackingLevels()
{
    QFETCH(QList<double>, longitudes);
    QFETCH(QList<int>, levels);
    QList<Planet> points;
    QList<int> result;
    for (double longitude : longitudes) {
        // Points are placed one by one against those already in the list, so the result depends on
        // the input order and each level has to be stored before the next call.
        result.append(Calculation::stackingLevel(points, longitude));
        Planet point;
        point.longitude = longitude;
        point.level = result.last();
        points.append(point);
    }
    QCOMPARE(result, levels);
}

void TestCalculation::houseOf_data()
{
    // Twelve cusps from the first house on. The twelfth house runs from 349.30 over 0 to 51.59, so
    // 359.9 and 0.0 both belong to it.
    const QList<double> berlin2000 = {51.5850157, 77.1347526, 94.8361485, 112.0850968, 133.7150535, 169.3004349,
                                      231.5850157, 257.1347526, 274.8361485, 292.0850968, 313.7150535, 349.3004349};
    // Here it is the first house that contains the zero point, from 350 to 20, so a search that
    // only compares upwards would miss it.
    const QList<double> firstHouseOverZero = {350, 20, 50, 80, 110, 140, 170, 200, 230, 260, 290, 320};
    QTest::addColumn<QList<double>>("cusps");
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("house");
    QTest::newRow("on the first cusp") << berlin2000 << 51.5850157 << 1;
    // The cusp itself opens its house; anything below it, however little, still belongs to the
    // house before.
    QTest::newRow("just before the first cusp") << berlin2000 << 51.58501 << 12;
    QTest::newRow("on the tenth cusp") << berlin2000 << 292.0850968 << 10;
    QTest::newRow("last house over 0 degrees, above") << berlin2000 << 359.9 << 12;
    QTest::newRow("last house over 0 degrees, below") << berlin2000 << 0.0 << 12;
    // 200 lies between the sixth cusp at 169.30 and the seventh at 231.59.
    QTest::newRow("inside a house") << berlin2000 << 200.0 << 6;
    QTest::newRow("first house over 0 degrees, on its cusp") << firstHouseOverZero << 350.0 << 1;
    QTest::newRow("first house over 0 degrees, past 0") << firstHouseOverZero << 5.0 << 1;
    QTest::newRow("on the second cusp") << firstHouseOverZero << 20.0 << 2;
    QTest::newRow("360 is 0") << firstHouseOverZero << 360.0 << 1;
    // House 0 is the answer when there is nothing to search; real houses count from 1.
    QTest::newRow("no cusps") << QList<double>() << 10.0 << 0;
}

void TestCalculation::houseOf()
{
    QFETCH(QList<double>, cusps);
    QFETCH(double, longitude);
    QFETCH(int, house);
    QCOMPARE(Calculation::houseOf(longitude, cusps), house);
}

void TestCalculation::signAndDegree_data()
{
    QTest::addColumn<double>("longitude");
    QTest::addColumn<int>("sign");
    QTest::addColumn<double>("degree");
    // Longitudes are brought onto the circle first: -10 becomes 350, which is sign 11 at 20
    // degrees.
    QTest::newRow("negative") << -10.0 << 11 << 20.0;
    QTest::newRow("end of Aries") << 29.999 << 0 << 29.999;
    QTest::newRow("start of Taurus") << 30.0 << 1 << 0.0;
    QTest::newRow("end of Pisces") << 359.5 << 11 << 29.5;
    QTest::newRow("full circle") << 360.0 << 0 << 0.0;
    // Adding 360 to so small a negative number rounds to exactly 360 in a double, which would give
    // a sign 12 if it were not wrapped once more.
    QTest::newRow("tiny negative") << -1e-15 << 0 << 0.0;
}

void TestCalculation::signAndDegree()
{
    QFETCH(double, longitude);
    QFETCH(int, sign);
    QFETCH(double, degree);
    // Starts at a value outside the valid range, so a call that never writes the degree fails the
    // comparison.
    double result = -1.0;
    QCOMPARE(Calculation::signAndDegree(longitude, result), sign);
    // Subtracting whole signs leaves a rounding remainder, so the degree is compared with a
    // tolerance.
    QVERIFY(std::fabs(result - degree) < 1e-9);
}

void TestCalculation::toDegMinSec_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("degrees");
    QTest::addColumn<int>("minutes");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("negative");
    QTest::newRow("12.5") << 12.5 << 12 << 30 << 0 << false;
    // The degrees carry the sign, while minutes and seconds stay positive.
    QTest::newRow("-12.5") << -12.5 << -12 << 30 << 0 << true;
    // Zero degrees cannot carry a sign, which is why there is a separate field for it.
    QTest::newRow("-0.5 keeps its sign") << -0.5 << 0 << 30 << 0 << true;
    // 0.00009 degrees is about a third of an arc second. It counts as zero, and the next row shows
    // that such a value loses its minus sign too.
    QTest::newRow("near zero") << 0.00009 << 0 << 0 << 0 << false;
    QTest::newRow("near zero, negative") << -0.00009 << 0 << 0 << 0 << false;
    // Rounding would give a full degree here; cutting off keeps 59 minutes and 59 seconds.
    QTest::newRow("truncated, not rounded") << 0.9999999 << 0 << 59 << 59 << false;
    // The double nearest to 12.1 lies slightly below it, so plain truncation would give 5 minutes
    // and 59 seconds. The conversion has to absorb that error.
    QTest::newRow("decimal fraction") << 12.1 << 12 << 6 << 0 << false;
    // 0.4392911 x 60 is 26.357 minutes, and 0.357 x 60 is 21.4 seconds, cut to 21.
    QTest::newRow("-23.4392911") << -23.4392911 << -23 << 26 << 21 << true;
}

void TestCalculation::toDegMinSec()
{
    QFETCH(double, value);
    QFETCH(int, degrees);
    QFETCH(int, minutes);
    QFETCH(int, seconds);
    QFETCH(bool, negative);
    const std::optional<DegMinSec> result = Calculation::toDegMinSec(value);
    // The value is optional and must be checked before the fields are read.
    QVERIFY(result);
    QCOMPARE(result->degrees, degrees);
    QCOMPARE(result->minutes, minutes);
    QCOMPARE(result->seconds, seconds);
    QCOMPARE(result->negative, negative);
}

// Positions from a damaged layout or a failed computation: no value, never an int made of NaN.
void TestCalculation::anglesThatAreNoNumber_data()
{
    QTest::addColumn<double>("value");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN();
    QTest::newRow("infinite") << std::numeric_limits<double>::infinity();
    QTest::newRow("minus infinite") << -std::numeric_limits<double>::infinity();
    // Finite, but the whole degrees would not fit into a 32-bit int, whose largest value is
    // 2147483647.
    QTest::newRow("beyond an int") << 3e9;
    QTest::newRow("far beyond an int") << -1e300;
}

void TestCalculation::anglesThatAreNoNumber()
{
    QFETCH(double, value);
    // No value in this table has a degree, minute and second form, not even the finite ones.
    QVERIFY(!Calculation::toDegMinSec(value));
    double degree = 0.0;
    const int sign = Calculation::signAndDegree(value, degree);
    // Finite values can still be reduced to the circle, so they get a real sign. NaN and the
    // infinities give sign -1 and a degree of NaN, so callers must check the sign before using it
    // as an index.
    if (std::isfinite(value)) {
        // Any finite longitude lies on the circle.
        QVERIFY(sign >= 0 && sign <= 11);
        QVERIFY(degree >= 0.0 && degree < 30.0);
    } else {
        QCOMPARE(sign, -1);
        QVERIFY(std::isnan(degree));
    }
}

namespace {
QStringList debugLines;
void collectDebug(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Keeps debug lines only, since warnings from elsewhere would spoil the exact comparison of
    // the list.
    if (type == QtDebugMsg)
        debugLines.append(message);
}
} // namespace

void TestCalculation::lastCalculationFreesMutex()
{
    debugLines.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectDebug);
    // Two objects share one mutex. It must survive the first deletion and go with the second,
    // which is seen from the debug line written when it is freed.
    auto *first = new Calculation;
    auto *second = new Calculation;
    delete first;
    // A copy taken between the two deletions, because the collecting list goes on growing.
    const QStringList afterFirst = debugLines;
    delete second;
    const QStringList afterSecond = debugLines;
    {
        Calculation again; // a fresh mutex after the last one went
        // Proves that the lock works after being created anew; leaving the block then frees it a
        // second time.
        QVERIFY(again.julianDay(QDateTime()) > 0.0);
    }
    // Put back before the comparisons, which may leave the function early.
    qInstallMessageHandler(previous);
    QCOMPARE(afterFirst, QStringList());
    QCOMPARE(afterSecond, QStringList{"freeInstance()"});
    QCOMPARE(debugLines, (QStringList{"freeInstance()", "freeInstance()"}));
}

void TestCalculation::aspectsBetween_data()
{
    QTest::addColumn<Points>("first");
    QTest::addColumn<Points>("second");
    QTest::addColumn<bool>("allowSameId");
    QTest::addColumn<bool>("major");
    QTest::addColumn<bool>("minor");
    QTest::addColumn<QStringList>("expected");
    // Natal orbs: conjunction Sun 12, Moon 10, Pluto 0.1; square Sun 10, Moon 8.
    QTest::newRow("the shorter arc over 0 degrees") << Points{{0, 355}} << Points{{1, 5}} << false << true << false
                                                  << QStringList{"0-1 conjunct"};
    QTest::newRow("half a circle") << Points{{0, 0}} << Points{{1, 180}} << false << true << false
                                   << QStringList{"0-1 opposite"};
    // The limit is the mean of both orbs: Sun 12 and Moon 10 give 11, so 10.9 is inside, while the
    // next row shows that exactly 11.0 is not.
    QTest::newRow("inside the mean orb") << Points{{0, 0}} << Points{{1, 10.9}} << false << true << false
                                         << QStringList{"0-1 conjunct"};
    QTest::newRow("on the mean orb is outside") << Points{{0, 0}} << Points{{1, 11.0}} << false << true << false
                                                << QStringList{};
    // Sun 12 and Pluto 0.1 have a mean of 6.05, so 6.0 is found and 6.1 in the next row is not.
    QTest::newRow("uneven orbs, inside") << Points{{0, 0}} << Points{{9, 6.0}} << false << true << false
                                         << QStringList{"0-9 conjunct"};
    QTest::newRow("uneven orbs, outside") << Points{{0, 0}} << Points{{9, 6.1}} << false << true << false
                                          << QStringList{};
    // The point at 45 makes a minor aspect and the one at 90 a major one, so this row and the next
    // pick different results from the same positions.
    QTest::newRow("minor kinds only") << Points{{0, 0}} << Points{{1, 45}, {4, 90}} << false << false << true
                                      << QStringList{"0-1 semi-square"};
    QTest::newRow("major kinds only") << Points{{0, 0}} << Points{{1, 45}, {4, 90}} << false << true << false
                                      << QStringList{"0-4 square"};
    QTest::newRow("no kinds") << Points{{0, 0}} << Points{{1, 0}} << false << false << false << QStringList{};
    // A list compared with itself would otherwise report each point as conjunct with itself.
    QTest::newRow("same id skipped") << Points{{0, 0}} << Points{{0, 0}} << false << true << true << QStringList{};
    QTest::newRow("same id allowed") << Points{{0, 0}} << Points{{0, 0}} << true << true << true
                                     << QStringList{"0-0 conjunct"};
    // Both directions are reported when a list meets itself. Points 1 and 4 stand 30 degrees
    // apart, a minor aspect, so they do not appear here.
    QTest::newRow("first list, then second, both orders")
        << Points{{0, 0}, {1, 120}, {4, 90}} << Points{{0, 0}, {1, 120}, {4, 90}} << false << true << false
        << QStringList{"0-1 trine", "0-4 square", "1-0 trine", "4-0 square"};
    // Across two charts the same id means two different points. The Suns are 95 apart, 5 from a
    // square and inside the orb of 10; the Moons are also 5 off, inside 8.
    QTest::newRow("two charts keep every ordered pair")
        << Points{{0, 0}, {1, 95}} << Points{{0, 95}, {1, 0}} << true << true << false
        << QStringList{"0-0 square", "0-1 conjunct", "1-0 conjunct", "1-1 square"};
}

void TestCalculation::aspectsBetween()
{
    QFETCH(Points, first);
    QFETCH(Points, second);
    QFETCH(bool, allowSameId);
    QFETCH(bool, major);
    QFETCH(bool, minor);
    QFETCH(QStringList, expected);
    Calculation calculation;
    withAspectKinds(calculation, major, minor);
    // Comparing texts checks the order of the aspects as well, which follows the first list and
    // then the second.
    QCOMPARE(describe(calculation.aspectsBetween(planets(first), planets(second), allowSameId)), expected);
}

void TestCalculation::aspectsWithinAndAcrossCharts()
{
    Calculation calculation;
    withAspectKinds(calculation, true, true);
    const QList<Planet> sun = planets({{0, 10}});
    // An empty second list means that the chart is compared with itself.
    QCOMPARE(calculation.aspectsWithin(sun, {}).size(), 0);
    QCOMPARE(calculation.aspectsWithin(sun, sun).size(), 0);
    // The same two lists give nothing within one chart but a conjunction across charts, where
    // equal ids are allowed.
    QCOMPARE(describe(calculation.crossAspects(sun, sun)), QStringList{"0-0 conjunct"});

    const QList<Planet> chart = planets({{0, 0}, {1, 120}, {4, 90}});
    QCOMPARE(describe(calculation.aspectsWithin(chart, {})), describe(calculation.aspectsBetween(chart, chart, false)));
    // With a second list the search runs from the chart to that list only: 120 to 150 is 30
    // degrees and 90 to 150 is 60. The trine and square inside the chart are not repeated.
    QCOMPARE(describe(calculation.aspectsWithin(chart, planets({{0, 150}}))), (QStringList{"1-0 semi-sextile", "4-0 sextile"}));

    const QList<Planet> natal = planets({{0, 0}, {1, 95}});
    const QList<Planet> partner = planets({{0, 95}, {1, 0}});
    QCOMPARE(describe(calculation.crossAspects(natal, partner)),
             (QStringList{"0-0 square", "0-1 conjunct", "1-0 conjunct", "1-1 square"}));
}

void TestCalculation::aspectCarriesDefinitionAndComparedLongitudes()
{
    Calculation calculation;
    withAspectKinds(calculation, true, false);
    // The separation is about 120.86 degrees, inside the trine's orb. The many decimals are there
    // for the longitude checks below.
    const QList<Aspect> found = calculation.aspectsBetween(planets({{2, 100.123456789}}), planets({{3, 220.987654321}}), false);
    QCOMPARE(found.size(), 1);
    const Aspect &aspect = found.first();
    const AspectDescription trine = AspectDescriptionCommon().aspect(AspectTrine);
    QCOMPARE(aspect.id, int(AspectTrine));
    QCOMPARE(aspect.kind, trine.kind);
    QCOMPARE(aspect.colorClass, trine.colorClass);
    QCOMPARE(aspect.angle, trine.angle);
    QCOMPARE(aspect.name, trine.name);
    QCOMPARE(aspect.glyph, trine.glyph);
    QCOMPARE(aspect.color, trine.color);
    // The aspect holds the longitudes in the single precision used for comparing, so the expected
    // value has to go through float as well; the plain double would differ.
    QCOMPARE(aspect.lon1, double(100.123456789f));
    QCOMPARE(aspect.lon2, double(220.987654321f));
    // The search finds the aspect but no period for it, so both times stay empty.
    QVERIFY(aspect.begin.isNull());
    QVERIFY(aspect.end.isNull());
}

void TestCalculation::orbsComeFromStoreOrHandedDefinitions()
{
    Calculation calculation;
    withAspectKinds(calculation, true, false);
    const QList<Planet> sun = planets({{0, 0}});

    // Definitions handed in are used as they are, whatever the store holds.
    AspectDescriptionCommon transit;
    transit.loadDefaults(3);
    // The narrow orbs of preset 3 let 0.9 through but not 5. The same 5 degrees pass in the last
    // line, where the stored orbs with their mean of 11 apply.
    QCOMPARE(calculation.aspectsBetween(sun, planets({{1, 0.9}}), false, transit).size(), 1);
    QCOMPARE(calculation.aspectsBetween(sun, planets({{1, 5}}), false, transit).size(), 0);
    QCOMPARE(calculation.aspectsBetween(sun, planets({{1, 5}}), false).size(), 1);

    // Custom trine orbs for the Sun alone: every other point brings 0, so Sun-Mars has 6 / 2.
    {
        AspectDescriptionCommon custom;
        QVariantList data = custom.aspData();
        QVariantMap trine = data.at(AspectTrine).toMap();
        // The list names point 0 only. Each point it leaves out counts with an orb of 0 in the
        // mean.
        trine.insert("errList", QVariantList{QVariantMap{{"planet", 0}, {"error", 6.0}}});
        data[AspectTrine] = trine;
        custom.setAspData(data);
        QCOMPARE(describe(calculation.aspectsWithin(sun, planets({{4, 122.9}}), custom)), QStringList{"0-4 trine"});
    }
    // The custom object is gone, yet its orbs still apply, so setAspData() must have stored them.
    // 122.9 is 2.9 from the trine and inside 3, while 123.1 in the next line is outside.
    QCOMPARE(describe(calculation.aspectsWithin(sun, planets({{4, 122.9}}))), QStringList{"0-4 trine"});
    QCOMPARE(calculation.aspectsWithin(sun, planets({{4, 123.1}})).size(), 0);

    // A preset chosen elsewhere reaches the next search.
    AspectDescriptionCommon().setIndexType(3);
    // The choice was made through a temporary object and reaches this calculation through the
    // store, so the 5 degrees accepted earlier are now too wide.
    QCOMPARE(calculation.crossAspects(sun, planets({{1, 5}})).size(), 0);
}

void TestCalculation::removeMirroredAspects()
{
    // A pair counts as mirrored by its ids alone, and the first one stays: 4-0 is dropped although
    // it is a quintile and 0-4 is a square.
    const QList<Aspect> aspects = {aspectOf(0, 1, AspectTrine), aspectOf(1, 0, AspectTrine),
                                   aspectOf(0, 4, AspectSquare), aspectOf(4, 0, AspectQuintile)};
    QCOMPARE(describe(Calculation::removeMirroredAspects(aspects)), (QStringList{"0-1 trine", "0-4 square"}));
}

void TestCalculation::indexOfAspect_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<bool>("ordered");
    QTest::addColumn<int>("index");
    // The searched list is 1-0, 0-4, 0-1. When order does not matter, 1-0 at index 0 already
    // matches; when it does, only 0-1 at index 2 will do.
    QTest::newRow("either order, the earlier wins") << 0 << 1 << false << 0;
    QTest::newRow("ordered") << 0 << 1 << true << 2;
    // The list has 0-4 but not 4-0, so an ordered search finds nothing and returns -1.
    QTest::newRow("ordered, only the other order") << 4 << 0 << true << -1;
    QTest::newRow("either order") << 4 << 0 << false << 1;
    QTest::newRow("none") << 5 << 6 << false << -1;
}

void TestCalculation::indexOfAspect()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(bool, ordered);
    QFETCH(int, index);
    const QList<Aspect> aspects = {aspectOf(1, 0, AspectTrine), aspectOf(0, 4, AspectSquare), aspectOf(0, 1, AspectTrine)};
    QCOMPARE(Calculation::indexOfAspect(aspects, a, b, ordered), index);
}

// Supplies main() with a core application, as nothing here needs a display.
QTEST_GUILESS_MAIN(TestCalculation)
#include "tst_calculation.moc"
