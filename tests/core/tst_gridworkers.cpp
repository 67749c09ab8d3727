/*
 * Runs the workers for the aspect grid, the planet table and the Moon table on their own threads
 * and checks what arrives. Requester plays the view: its request() creates a worker, connects it,
 * sets the inputs and starts it, and the listenTo() overloads store the results and the request
 * number. Expected charts come from FacadeChart and Calculation called directly, and the Moon's
 * from the swetest program. Results reach the main thread through the event loop, so the tests
 * have to wait with the QTRY macros before reading Requester's fields. The soak test watches
 * process resources over many runs.
 */
#include "AspectPairs.h"
#include "CalculateAspectGrid.h"
#include "CalculateMoonInfo.h"
#include "CalculatePlanetInfo.h"
#include "Calculation.h"
#include "CalculationMutexHolder.h"
#include "ChartInputs.h"
#include "FacadeChart.h"
#include "GlobalEnums.h"
#include "ProcessResources.h"
#include "RequestBatches.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QTest>

#include <functional>

using namespace AspectPairs;
using namespace ChartInputs;

namespace {
// Point ids, used to write expected aspects by name.
constexpr int sun = 0;
constexpr int moon = 1;

const PersonalData personRecord = record("person", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
// A half-hour offset far from the computer's zone: the local moment is read at its own offset.
const PersonalData localRecord = record("local", {2024, 3, 10}, {9, 0}, 5.5f, 28.61, 77.21);
// The person, local and partner records differ in date, offset and place, so a chart computed from
// the wrong record, or from a mix of two, does not match.
const PersonalData partnerRecord = record("partner", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0);
// Inside the polar circle, where the library's houses fall back to another system.
const PersonalData polarRecord = record("polar", {2001, 12, 21}, {3, 10}, 1.0f, 69.65, 18.96);
// The Sun at 355.2 and the Moon at 114.3 degrees: a trine, 0.9 degrees from exact.
const PersonalData trineRecord = record("trine", {2000, 3, 15}, {12, 0}, 0.0f, 48.0, 11.0);

// An aspect with the second point's longitude, so that a second chart computed at the wrong
// moment shows.
QString describe(const Aspect &a)
{
    // Gives text such as "0-1:<aspect id>@114.300000". Comparing text fixes the precision at six
    // decimals and makes a failed comparison readable.
    return QStringLiteral("%1-%2:%3@%4").arg(a.id1).arg(a.id2).arg(a.id).arg(a.lon2, 0, 'f', 6);
}

// Keeps the order of the list, so comparing two descriptions also compares the order of the
// aspects.
QStringList describe(const QList<Aspect> &aspects)
{
    QStringList list;
    for (const Aspect &a : aspects)
        list << describe(a);
    return list;
}

QStringList describe(const QList<Planet> &points)
{
    QStringList list;
    for (const Planet &p : points)
        list << QStringLiteral("%1@%2").arg(p.id).arg(p.longitude, 0, 'f', 6);
    return list;
}

// Covers each value the tests compare in a planet row, so a wrong sign, house, declination or
// direction shows along with the longitude.
QStringList describe(const QList<PlanetInfo> &rows)
{
    QStringList list;
    for (const PlanetInfo &r : rows)
        list << QStringLiteral("%1@%2 s%3 d%4 h%5 dec%6 r%7")
                    .arg(r.id)
                    .arg(r.longitude, 0, 'f', 6)
                    .arg(r.sign)
                    .arg(r.degree, 0, 'f', 6)
                    .arg(r.house)
                    .arg(r.declination, 0, 'f', 6)
                    .arg(r.retrograde);
    return list;
}

QStringList describe(const QList<HouseInfo> &rows)
{
    QStringList list;
    for (const HouseInfo &r : rows)
        list << QStringLiteral("%1:s%2 d%3").arg(r.house).arg(r.sign).arg(r.degree, 0, 'f', 6);
    return list;
}

// What the views and reports are to the workers: starts a request, keeps what comes back.
class Requester : public QObject
{
    Q_OBJECT
public:
    // Request numbers in the order of starting; delivered holds them in the order of arrival. With
    // several workers running at once the two orders can differ.
    QList<quint64> started;
    QList<quint64> delivered;
    int oneChartResults = 0;
    int twoChartResults = 0;

    QList<Planet> points;
    QList<Aspect> aspects;
    // Index 0 is the first chart and index 1 the second. Index 1 is filled by the two-chart signal
    // alone, and a later result replaces an earlier one.
    QList<PlanetInfo> planets[2];
    QList<HouseInfo> houses[2];
    MoonInfo moonInfo;

    // Creates the worker as a view does, with no parent, sets its inputs and starts it.
    template<typename Worker>
    QPointer<ThreadCreate> request(const std::function<void(Worker *)> &inputs)
    {
        auto *worker = new Worker;
        auto *creator = new ThreadCreate(worker);
        // Overload resolution on the worker's type picks the signals to connect. It has to happen
        // before start(), or a quick result could be emitted with nobody listening.
        listenTo(worker);
        inputs(worker);
        started << creator->start();
        // Becomes null once the creator is deleted. Nothing here deletes it or the worker, and a
        // caller that does not care about the end may drop the return value.
        return creator;
    }

    QPointer<ThreadCreate> aspectGrid(int type, const AstroSettings &settings, const PersonalData &pers,
                                      const PersonalData &local, const PersonalData &partner)
    {
        // Capturing by reference is sound here because request() calls the lambda before it
        // returns; the worker's thread does not run it.
        return request<CalculateAspectGrid>([&](CalculateAspectGrid *worker) {
            worker->setAstroSettings(settings);
            worker->setTypeNatal(type);
            worker->setPersonalData(pers);
            worker->setLocalData(local);
            worker->setPartnerData(partner);
        });
    }

    QPointer<ThreadCreate> planetInfo(int type, const AstroSettings &settings, const PersonalData &pers,
                                      const PersonalData &local, const PersonalData &partner)
    {
        return request<CalculatePlanetInfo>([&](CalculatePlanetInfo *worker) {
            worker->setAstroSettings(settings);
            worker->setTypeNatal(type);
            worker->setPersonalData(pers);
            worker->setLocalData(local);
            worker->setPartnerData(partner);
        });
    }

    // As the Moon table does: only the personal and the local record.
    QPointer<ThreadCreate> moonInfoAt(const PersonalData &local)
    {
        return request<CalculateMoonInfo>([&](CalculateMoonInfo *worker) {
            worker->setPersonalData(personRecord);
            worker->setLocalData(local);
        });
    }

    // Counts runs that answered, whichever signal they used.
    int received() const { return delivered.size(); }

private:
    void listenTo(CalculateAspectGrid *worker)
    {
        // With this object as context the lambda runs on the thread the Requester lives in, so the
        // fields are written and read on one thread.
        connect(worker, &CalculateAspectGrid::result, this,
                [this](QList<Planet> p, QList<Aspect> a, quint64 request) {
                    points = p;
                    aspects = a;
                    ++oneChartResults;
                    arrived(request);
                });
    }

    void listenTo(CalculatePlanetInfo *worker)
    {
        connect(worker, &CalculatePlanetInfo::result, this,
                [this](QList<PlanetInfo> p, QList<HouseInfo> h, quint64 request) {
                    planets[0] = p;
                    houses[0] = h;
                    ++oneChartResults;
                    arrived(request);
                });
        // Both signals end in arrived(), so a worker that sent both for one run would be counted
        // twice and fail the comparison with started.
        connect(worker, &CalculatePlanetInfo::resultPartnerData, this,
                [this](QList<PlanetInfo> p, QList<HouseInfo> h, QList<PlanetInfo> p2, QList<HouseInfo> h2,
                       quint64 request) {
                    planets[0] = p;
                    houses[0] = h;
                    planets[1] = p2;
                    houses[1] = h2;
                    ++twoChartResults;
                    arrived(request);
                });
    }

    void listenTo(CalculateMoonInfo *worker)
    {
        connect(worker, &CalculateMoonInfo::result, this, [this](MoonInfo info, quint64 request) {
            moonInfo = info;
            ++oneChartResults;
            arrived(request);
        });
    }

    void arrived(quint64 request)
    {
        // On failure QVERIFY records the error and returns from this function, so the request is
        // not counted and the waiting test fails too.
        QVERIFY(QThread::currentThread() == QCoreApplication::instance()->thread());
        delivered << request;
    }
};

// Moon longitude, Sun longitude and the Moon's lit fraction from swetest at a UTC moment.
struct Reference
{
    double moon = 0.0;
    double sun = 0.0;
    double litFraction = 0.0;
};

Reference referenceFromSwetest(const QDateTime &utc)
{
    QProcess swetest;
    // "-p10" asks for the bodies 1 and 0 in this order, not for number ten, so the Moon's line
    // comes before the Sun's. "-fl-" prints the longitude and then the lit fraction, which are the
    // two columns read below.
    swetest.start(QStringLiteral("swetest"),
                  {QStringLiteral("-b") + utc.date().toString(QStringLiteral("d.M.yyyy")),
                   QStringLiteral("-ut") + utc.time().toString(QStringLiteral("HH:mm:ss")),
                   QStringLiteral("-p10"), QStringLiteral("-fl-"), QStringLiteral("-head"), QStringLiteral("-eswe"),
                   QStringLiteral("-edir/usr/share/libswe/ephe")});
    swetest.waitForFinished();
    const QStringList lines = QString::fromLatin1(swetest.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    Reference reference;
    // A program that is absent or prints an error leaves the zeros in place; the calling test
    // takes a Moon longitude of 0.0 as no answer.
    if (lines.size() < 2)
        return reference;
    // The columns are padded with several blanks; simplified() reduces them to one, so that
    // split() yields no empty fields.
    const QStringList moonLine = lines.at(0).simplified().split(' ');
    reference.moon = moonLine.value(0).toDouble();
    reference.litFraction = moonLine.value(1).toDouble();
    reference.sun = lines.at(1).simplified().split(' ').value(0).toDouble();
    return reference;
}
} // namespace

class TestGridWorkers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // Far from every record's offset, so a moment read in the computer's zone shows.
        TestEnvironment::setComputerZone("America/St_Johns");
    }

    // Not the data of a test called chartTypes: Qt Test finds rows by the test's name plus
    // "_data", so the two chart-type tests each have such a function that calls this one.
    void chartTypes_data() { addChartTypeRows(personRecord, localRecord, partnerRecord); }

    // Each chart is its own record's, at its place and moment (the local one at the local
    // moment). One chart: the aspects among its points, each pair once. Two charts: the first
    // chart's points and every ordered pair of aspects between the charts.
    void aspectGridChartTypes_data() { chartTypes_data(); }
    void aspectGridChartTypes()
    {
        QFETCH(int, type);
        QFETCH(QList<PersonalData>, records);
        const AstroSettings settings = everyPoint();
        Requester requester;
        const QPointer<ThreadCreate> creator =
            requester.aspectGrid(type, settings, personRecord, localRecord, partnerRecord);
        // Spins the event loop while waiting; without that the queued result would not be
        // delivered.
        QTRY_COMPARE(requester.received(), 1);
        QCOMPARE(requester.delivered, requester.started);
        // The run is over when the creator is gone; the result alone does not show that the thread
        // ended.
        QTRY_VERIFY(creator.isNull());

        const NatalData first = FacadeChart::of(records.first(), settings);
        QCOMPARE(describe(requester.points), describe(first.planets));
        Calculation calculation;
        calculation.setAstroSettings(settings);
        if (records.size() == 1) {
            // This list contains each aspect in both directions, as A to B and as B to A. The
            // worker has to deliver it with the mirrored half removed, which the size check below
            // confirms.
            const QList<Aspect> both = calculation.aspectsWithin(first.planets, {});
            QCOMPARE(describe(requester.aspects), describe(Calculation::removeMirroredAspects(both)));
            QCOMPARE(requester.aspects.size() * 2, both.size());
        } else {
            const NatalData second = FacadeChart::of(records.last(), settings);
            // Between two charts nothing is mirrored: the first chart's Sun to the second's Moon
            // is another aspect than Moon to Sun, so the list is compared whole.
            const QList<Aspect> cross = calculation.crossAspects(first.planets, second.planets);
            QCOMPARE(describe(requester.aspects), describe(cross));
            // Ensures that the comparison above was not between two nearly empty lists.
            QVERIFY(cross.size() > 10);
        }
    }

    void aspectGridCases_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<PersonalData>("person");
        QTest::addColumn<PersonalData>("local");
        QTest::addColumn<QStringList>("aspects");
        // The Current chart is the local record's. The person's record is a different one, so
        // using it by mistake would not give this trine.
        QTest::newRow("one chart: the trine once") << int(GlobalEnums::Current) << personRecord << trineRecord
                                                   << QStringList{pair(sun, moon, AspectTrine)};
        // Sun-to-Moon comes first; Moon-to-Sun joins two other points and must stay.
        QTest::newRow("natal and transit: every ordered pair")
            << int(GlobalEnums::PersonalTransit) << trineRecord << trineRecord
            << QStringList{pair(sun, sun, AspectConjunct), pair(sun, moon, AspectTrine), pair(moon, sun, AspectTrine),
                           pair(moon, moon, AspectConjunct)};
    }
    void aspectGridCases()
    {
        QFETCH(int, type);
        QFETCH(PersonalData, person);
        QFETCH(PersonalData, local);
        QFETCH(QStringList, aspects);
        Requester requester;
        requester.aspectGrid(type, sunAndMoonOnly(), person, local, partnerRecord);
        QTRY_COMPARE(requester.received(), 1);
        // Two points even for two charts, because the grid delivers the first chart's points
        // alone.
        QCOMPARE(requester.points.size(), 2);
        QCOMPARE(pairs(requester.aspects), aspects);
    }

    void aspectGridDefaultsToPersonalChart()
    {
        Requester requester;
        // Goes through request() directly because aspectGrid() would set a type. The other two
        // records are supplied as well, so the personal chart is a choice and not the one input
        // available.
        requester.request<CalculateAspectGrid>([](CalculateAspectGrid *worker) {
            worker->setAstroSettings(everyPoint());
            worker->setPersonalData(personRecord);
            worker->setLocalData(localRecord);
            worker->setPartnerData(partnerRecord);
        });
        QTRY_COMPARE(requester.received(), 1);
        QCOMPARE(describe(requester.points), describe(FacadeChart::of(personRecord, everyPoint()).planets));
    }

    void aspectGridWithAspectsOff()
    {
        AstroSettings settings = everyPoint();
        // With both groups off the aspect list has to be empty, while the points still arrive.
        settings.majorAspects = settings.minorAspects = false;
        Requester requester;
        requester.aspectGrid(GlobalEnums::PersonalTransit, settings, personRecord, localRecord, partnerRecord);
        QTRY_COMPARE(requester.received(), 1);
        QCOMPARE(describe(requester.points), describe(FacadeChart::of(personRecord, settings).planets));
        QVERIFY(requester.aspects.isEmpty());
    }

    void unknownTypeSendsNothingAndEnds_data()
    {
        QTest::addColumn<bool>("grid");
        QTest::addColumn<int>("type");
        // The values lie just outside the range 0 to 5, which the soak test runs through, with one
        // more beyond it.
        for (int type : {-1, 6, 7}) {
            QTest::addRow("aspect grid %d", type) << true << type;
            QTest::addRow("planet info %d", type) << false << type;
        }
    }
    void unknownTypeSendsNothingAndEnds()
    {
        QFETCH(bool, grid);
        QFETCH(int, type);
        Requester requester;
        const QPointer<ThreadCreate> creator =
            grid ? requester.aspectGrid(type, everyPoint(), personRecord, localRecord, partnerRecord)
                 : requester.planetInfo(type, everyPoint(), personRecord, localRecord, partnerRecord);
        // There is no result to wait for, so the test waits for the run's end. The processEvents()
        // that follows delivers a result still in the queue, so that the zero below is meaningful.
        QTRY_VERIFY(creator.isNull());
        QCoreApplication::processEvents();
        QCOMPARE(requester.received(), 0);
    }

    // One signal per run: result for one chart, resultPartnerData for two, first chart first.
    // The angles lie on the first and tenth cusps and so in houses 1 and 10.
    void planetInfoChartTypes_data()
    {
        chartTypes_data();
        // The polar chart comes first in both rows, which is how the test recognises them and
        // passes that record as the person's.
        QTest::newRow("Personal, polar") << int(GlobalEnums::Personal) << QList<PersonalData>{polarRecord};
        QTest::newRow("PersonalTransit, polar") << int(GlobalEnums::PersonalTransit)
                                                << QList<PersonalData>{polarRecord, localRecord};
    }
    void planetInfoChartTypes()
    {
        QFETCH(int, type);
        QFETCH(QList<PersonalData>, records);
        const AstroSettings settings = everyPoint();
        // The first record is not necessarily the person's, since a row may show the local or the
        // partner's chart. The usual person is therefore passed unless the row is a polar one.
        const PersonalData &person = records.first().name == polarRecord.name ? polarRecord : personRecord;
        Requester requester;
        const QPointer<ThreadCreate> creator =
            requester.planetInfo(type, settings, person, localRecord, partnerRecord);
        QTRY_COMPARE(requester.received(), 1);
        QCOMPARE(requester.delivered, requester.started);
        // Checks which signal was used, as received() counts both alike.
        QCOMPARE(requester.oneChartResults, records.size() == 1 ? 1 : 0);
        QCOMPARE(requester.twoChartResults, records.size() == 2 ? 1 : 0);
        QTRY_VERIFY(creator.isNull());

        // Runs once or twice according to the row; position i in the records matches index i in
        // the stored results.
        for (int i = 0; i < records.size(); ++i) {
            const NatalData chart = FacadeChart::of(records.at(i), settings);
            QCOMPARE(describe(requester.planets[i]), describe(Calculation::planetInfos(chart.planets, chart.cusps)));
            QCOMPARE(describe(requester.houses[i]), describe(CalculatePlanetInfo::houseRows(chart.cusps)));

            QList<int> ids;
            QMap<int, int> houseOfPoint;
            for (const PlanetInfo &row : qAsConst(requester.planets[i])) {
                ids << row.id;
                houseOfPoint.insert(row.id, row.house);
            }
            // Fixes the order in which the rows are displayed: 24 stands before 12, and 25 and 26
            // come at the end.
            QCOMPARE(ids, (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12, 25, 26}));
            // value() gives 0 for an id that is not in the map, so a missing angle fails here as
            // well.
            QCOMPARE(houseOfPoint.value(PointId::Ascendant), 1);
            QCOMPARE(houseOfPoint.value(PointId::Midheaven), 10);
            QList<int> houses;
            for (const HouseInfo &row : qAsConst(requester.houses[i]))
                houses << row.house;
            QCOMPARE(houses, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
        }
    }

    void houseRows_data()
    {
        QTest::addColumn<double>("cusp");
        QTest::addColumn<int>("sign");
        QTest::addColumn<double>("degree");
        QTest::newRow("59.5") << 59.5 << 1 << 29.5;
        QTest::newRow("0") << 0.0 << 0 << 0.0;
        // A cusp exactly on a boundary belongs to the sign that begins there: 30.0 is sign 1 at 0
        // degrees, not sign 0 at 30.
        QTest::newRow("30") << 30.0 << 1 << 0.0;
        QTest::newRow("359.75") << 359.75 << 11 << 29.75;
    }
    void houseRows()
    {
        QFETCH(double, cusp);
        QFETCH(int, sign);
        QFETCH(double, degree);
        QList<double> cusps;
        // Puts the tested cusp at index 4, the fifth house. The others lie mid-sign at 15, 45, 75
        // and so on, so a row taken from the wrong index shows.
        for (int i = 0; i < 12; ++i)
            cusps << (i == 4 ? cusp : 15.0 + 30.0 * i);
        const HouseInfo row = CalculatePlanetInfo::houseRows(cusps).at(4);
        QCOMPARE(row.house, 5);
        QCOMPARE(row.sign, sign);
        QCOMPARE(row.degree, degree);
    }

    void elongation_data()
    {
        QTest::addColumn<double>("moon");
        QTest::addColumn<double>("sun");
        QTest::addColumn<double>("elongation");
        QTest::newRow("Moon ahead") << 100.0 << 10.0 << 90.0;
        QTest::newRow("Moon behind") << 10.0 << 100.0 << 270.0;
        // The result lies above 0 and up to 360, so equal longitudes give 360 and not 0.
        QTest::newRow("together") << 42.0 << 42.0 << 360.0;
        QTest::newRow("Moon before 0, Sun after") << 359.0 << 1.0 << 358.0;
        // 1 minus 359 is -358, and adding 360 gives 2: the Moon has just passed the Sun across the
        // zero point.
        QTest::newRow("Moon after 0, Sun before") << 1.0 << 359.0 << 2.0;
    }
    void elongation()
    {
        QFETCH(double, moon);
        QFETCH(double, sun);
        QFETCH(double, elongation);
        // A static function, so the boundaries are tested without a thread.
        QCOMPARE(CalculateMoonInfo::elongation(moon, sun), elongation);
    }

    // The local moment at its own offset; the library's own command-line tool as reference.
    void moonAgainstSwetest_data()
    {
        QTest::addColumn<PersonalData>("local");
        QTest::newRow("half-hour offset") << localRecord;
        QTest::newRow("west, half-hour") << record("west", {1999, 8, 11}, {7, 45}, -3.5f, 47.56, -52.71);
        QTest::newRow("near new Moon") << record("new", {2024, 4, 8}, {20, 30}, 2.0f, 52.52, 13.40);
        QTest::newRow("near full Moon") << record("full", {2023, 8, 31}, {3, 0}, 0.0f, 51.5, -0.13);
        // 1 January 01:15 at +9 is 31 December 2009, 16:15 UTC, so day, month and year all change
        // in the conversion.
        QTest::newRow("day before at UTC") << record("east", {2010, 1, 1}, {1, 15}, 9.0f, 35.68, 139.69);
    }
    void moonAgainstSwetest()
    {
        QFETCH(PersonalData, local);
        Requester requester;
        requester.moonInfoAt(local);
        QTRY_COMPARE(requester.received(), 1);
        QCOMPARE(requester.delivered, requester.started);

        // Builds the instant from the record's own offset, independently of the worker: 09:00 at
        // +5.5 hours, or 19800 seconds, is 03:30 UTC.
        const QDateTime utc = QDateTime(local.date, local.time, Qt::OffsetFromUTC, qRound(local.utc * 3600)).toUTC();
        const Reference reference = referenceFromSwetest(utc);
        QVERIFY2(reference.moon != 0.0, "swetest gave no positions");
        const MoonInfo &info = requester.moonInfo;
        QVERIFY2(qAbs(info.longitude - reference.moon) < 1e-3, qPrintable(QString::number(info.longitude)));
        QCOMPARE(info.sign * 30.0 + info.degree, info.longitude);
        QVERIFY(info.degree >= 0.0 && info.degree < 30.0);
        double elongation = reference.moon - reference.sun;
        // Follows the same rule as CalculateMoonInfo::elongation(), with zero itself turned into
        // 360, so that the two values can be compared directly.
        if (elongation <= 0.0)
            elongation += 360.0;
        QVERIFY2(qAbs(info.elongation - elongation) < 1e-3, qPrintable(QString::number(info.elongation)));
        // swetest gives a fraction from 0 to 1 and the worker a percentage. The limit of 0.51
        // leaves room for a value rounded to a whole percent.
        QVERIFY2(qAbs(info.illumination - reference.litFraction * 100.0) <= 0.51,
                 qPrintable(QString::number(info.illumination)));
    }

    // 500 runs of each worker leave no open files, threads or uses of the calculation mutex,
    // and every request's result comes back under its own number.
    void soakLeavesNothingBehind_data()
    {
        QTest::addColumn<int>("worker");
        QTest::newRow("aspect grid") << 0;
        QTest::newRow("planet info") << 1;
        QTest::newRow("moon info") << 2;
    }
    void soakLeavesNothingBehind()
    {
        QFETCH(int, worker);
        const auto run = [worker](Requester &requester, int i) {
            // Cycles through the chart types 0 to 5, so that runs with one chart and with two are
            // mixed. The Moon worker has no type and ignores it.
            const int type = i % 6;
            switch (worker) {
            case 0:
                return requester.aspectGrid(type, everyPoint(), personRecord, localRecord, partnerRecord);
            case 1:
                return requester.planetInfo(type, everyPoint(), personRecord, localRecord, partnerRecord);
            default:
                return requester.moonInfoAt(localRecord);
            }
        };
        {
            // The first run loads what the process keeps for good.
            Requester warmUp;
            const QPointer<ThreadCreate> first = run(warmUp, 0);
            // The snapshot must not be taken before this run has ended, or its thread would be
            // part of the baseline.
            QTRY_VERIFY(first.isNull());
        }
        const ProcessResources::Snapshot before = ProcessResources::now();

        Requester requester;
        constexpr int batches = 10;
        constexpr int batchSize = 50;
        // Numbers the runs 0 to 499 across the batches, so the chart types continue from one batch
        // to the next.
        QVERIFY(runRequestBatches(batches, batchSize, [&](int batch, int i) {
            return run(requester, batch * batchSize + i);
        }));
        QTRY_COMPARE(requester.received(), batches * batchSize);
        QList<quint64> delivered = requester.delivered;
        // Workers on separate threads may finish out of order, while started rises with each
        // request. After sorting, a missing, doubled or foreign number makes the lists differ.
        std::sort(delivered.begin(), delivered.end());
        QCOMPARE(delivered, requester.started);
        QCOMPARE(ProcessResources::openFileCount(), before.openFiles);
        QCOMPARE(CalculationMutexHolder::uses(), before.calculationMutexUses);
        // Retried, because a thread may still be winding down for a moment after its creator is
        // gone; the other two counts are expected to match at once.
        QTRY_COMPARE(ProcessResources::threadCount(), before.threads);
    }
};

QTEST_GUILESS_MAIN(TestGridWorkers)
#include "tst_gridworkers.moc"
