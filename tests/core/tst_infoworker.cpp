/*
 * Checks the results of CalculateInfo by running it on its own thread and comparing what it
 * delivers with values computed directly through FacadeChart and Calculation, or written out by
 * hand. Tests hand settings and records to run(), which creates the worker, starts it, waits for
 * its end and returns the delivered InfoUsers in a Run. Helpers then flatten that result into
 * lists of ids or strings, so a single comparison covers both content and order. The computer's
 * zone is process-wide state: it is set once at the start, and a test that changes it has to put
 * it back.
 */
#include "AspectDescriptionCommon.h"
#include "AspectPairs.h"
#include "CalculateInfo.h"
#include "Calculation.h"
#include "CalculationMutexHolder.h"
#include "ChartInputs.h"
#include "EventWait.h"
#include "FacadeChart.h"
#include "ProcessResources.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QPointer>
#include <QRegularExpression>
#include <QTest>

#include <algorithm>

using AspectPairs::pair;
using AspectPairs::pairs;
using ChartInputs::enabled;
using ChartInputs::inCity;
using ChartInputs::record;

namespace {

const PersonalData personRecord =
    inCity(record("Ada", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.4), "Berlin", "Berlin", "Germany");
// Stored without the partner being switched on. Tests that want a partner wrap the record in
// enabled(), while partnerDisabled passes it as it stands.
const PersonalData partnerRecord = record("Ben", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0);
const PersonalData localRecord = record("here", {2024, 3, 10}, {9, 0}, 1.0f, 48.85, 2.35);
// The Sun at 355.2 and the Moon at 114.3 degrees: a trine, 0.9 degrees from exact.
const PersonalData trineRecord = record("trine", {2000, 3, 15}, {12, 0}, 0.0f, 48.0, 11.0);

// The readings' settings: default points, major aspects only.
AstroSettings readingSettings()
{
    AstroSettings settings;
    // Set explicitly because the aspect tests depend on it. The settings are returned by value, so
    // a test can change its own copy, as aspectsOff does, without touching another test.
    settings.majorAspects = true;
    return settings;
}

// One request as the readings controller makes it; waits for its result and for the worker's end.
struct Run
{
    InfoUsers info;
    // The number start() returned; it must equal tagged, the number that arrived with the result.
    quint64 started = 0;
    quint64 tagged = 0;
    // Counts deliveries instead of merely noting one, because run() accepts exactly one: a second
    // result arriving before the worker's end would keep its wait from succeeding.
    int received = 0;
};

// The worker and its creator are allocated here but not deleted here; the creator's disappearance,
// seen through the QPointer, is the sign that the run is over.
Run run(const AstroSettings &settings, const PersonalData &person, const PersonalData &partner,
        const PersonalData &local = localRecord)
{
    Run outcome;
    auto *worker = new CalculateInfo;
    QPointer<ThreadCreate> creator = new ThreadCreate(worker);
    // The application object as context makes the lambda run in the main thread, so outcome needs
    // no lock. It is captured by reference, which holds only because this function does not return
    // before the result has come and the creator is gone.
    QObject::connect(worker, &CalculateInfo::result, QCoreApplication::instance(), [&outcome](InfoUsers info, quint64 request) {
        ++outcome.received;
        outcome.info = info;
        outcome.tagged = request;
    });
    // The inputs are handed over before start(), while no calculation is running that could read
    // them half set.
    worker->setAstroSettings(settings);
    worker->setPersonalData(person);
    worker->setLocalData(local);
    worker->setPartnerData(partner);
    outcome.started = creator->start();
    // Both conditions matter: the result alone would let a test go on while the thread is still
    // ending, which would upset the counts in repeatedRunsLeaveNothingBehind. A timeout aborts the
    // whole program, so no test ever sees a half-filled Run.
    if (!EventWait::until([&] { return outcome.received == 1 && creator.isNull(); }, 20000))
        qFatal("the info worker did not deliver its result and end");
    return outcome;
}

// Keeps the order of the planets, so comparing the list checks the sequence as well as the set.
QList<int> pointIds(const InfoUsers &info)
{
    QList<int> ids;
    for (const InfoUsersPlanet &planet : info.planets)
        ids << planet.pointId;
    return ids;
}

// "point-other:aspect" for every aspect the readings see, under the point it is listed at.
QStringList listedAspects(const InfoUsers &info)
{
    // An aspect between points 0 and 1 appears twice, once under each point, as "0-1:id" and
    // "1-0:id".
    QStringList list;
    for (const InfoUsersPlanet &planet : info.planets)
        for (const InfoUsersAspect &aspect : planet.aspects)
            list << pair(planet.pointId, aspect.otherPointId, aspect.id);
    return list;
}

// The record's chart with every point of the full set, as the readings list them.
NatalData chartOf(const PersonalData &person, const AstroSettings &settings)
{
    return FacadeChart::of(person, settings, true);
}

} // namespace

class TestInfoWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // Kolkata is 5:30 ahead of UTC, an offset none of the fixed records uses, so a moment read
        // in the computer's zone instead of the record's own would differ.
        TestEnvironment::setComputerZone("Asia/Kolkata");
    }

    // Names, places, moments and the person's points at the person's own moment and place; the
    // result is tagged with its request.
    void personAndLocalFields()
    {
        AstroSettings settings = readingSettings();
        settings.ascendant = settings.meridian = true;
        const Run outcome = run(settings, personRecord, partnerRecord);
        const InfoUsers &info = outcome.info;
        QCOMPARE(outcome.tagged, outcome.started);

        QCOMPARE(info.name, QStringLiteral("Ada"));
        QCOMPARE(info.place, QStringLiteral("Berlin, Berlin, Germany (52.52 North, 13.4 East)"));
        QCOMPARE(info.localPlace, QStringLiteral("(48.85 North, 2.35 East)"));
        QCOMPARE(info.dateTime, personRecord.dateTime());
        // Comparing two QDateTime values compares instants only, so the offset is checked
        // separately: 2.0 hours times 3600 is 7200 seconds.
        QCOMPARE(info.dateTime.offsetFromUtc(), 7200);
        QCOMPARE(info.localDateTime, localRecord.dateTime());
        QCOMPARE(info.localDateTime2, localRecord.dateTime());
        QVERIFY(info.periods.isEmpty());

        const NatalData chart = chartOf(personRecord, settings);
        // The sizes are compared first because a failed QCOMPARE leaves the function, which keeps
        // the at(i) calls below within range.
        QCOMPARE(info.planets.size(), chart.planets.size());
        for (int i = 0; i < chart.planets.size(); ++i) {
            const Planet &point = chart.planets.at(i);
            const InfoUsersPlanet &planet = info.planets.at(i);
            QCOMPARE(planet.pointId, point.id);
            // Signs count from 0 in steps of 30 degrees: a longitude of 355.2 gives 11.84, cut to
            // 11.
            QCOMPARE(planet.sign, int(point.longitude / 30.0));
            QCOMPARE(planet.house, Calculation::houseOf(point.longitude, chart.cusps));
            QCOMPARE(planet.retrograde, point.retrograde);
        }
        // The angles open their own houses.
        QCOMPARE(info.planets.at(info.planets.size() - 2).pointId, int(PointId::Ascendant));
        // Houses count from 1, unlike signs. The Ascendant stands second to last and opens house
        // 1; the last point opens house 10.
        QCOMPARE(info.planets.at(info.planets.size() - 2).house, 1);
        QCOMPARE(info.planets.last().house, 10);
    }

    void defaultRecordPlace()
    {
        PersonalData blank;
        blank.useUtc = true;
        blank.utc = 0.0f;
        // A zero latitude counts as North but a zero longitude as West, and zero is written "0.0",
        // whereas partnerEnabled expects a longitude of -74.0 as plain "74".
        QCOMPARE(CalculateInfo::placeText(blank), QStringLiteral("(0.0 North, 0.0 West)"));
        QCOMPARE(CalculateInfo::placeText(inCity(blank, "Lima", "", "Peru")), QStringLiteral("Lima, Peru (0.0 North, 0.0 West)"));
    }

    void pointsFollowSettings_data()
    {
        QTest::addColumn<AstroSettings>("settings");
        QTest::addColumn<QList<int>>("ids");
        const QList<int> readingIds{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 24, 12};
        QTest::newRow("readings") << readingSettings() << readingIds;
        // With only the Sun switched on, the same twelve points are still expected: these switches
        // do not shorten the readings' list. The ascending node does depend on its switch and
        // takes its place before 24 and 12.
        AstroSettings sunOnly = ChartInputs::noPoint();
        sunOnly.sun = sunOnly.majorAspects = true;
        QTest::newRow("only the Sun") << sunOnly << readingIds;
        AstroSettings node = readingSettings();
        node.ascendingNode = true;
        QTest::newRow("ascending node") << node << QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12};
    }
    void pointsFollowSettings()
    {
        QFETCH(AstroSettings, settings);
        QFETCH(QList<int>, ids);
        QCOMPARE(pointIds(run(settings, personRecord, partnerRecord).info), ids);
    }

    // Every aspect of the chart is listed under each of its points, as an ordered pair, with a copy
    // of its definition and no moments.
    void aspectsAsOrderedPairs()
    {
        // The two longitudes differ by 240.9 degrees, which is 119.1 the short way round and so
        // 0.9 short of an exact trine.
        const InfoUsers info = run(readingSettings(), trineRecord, partnerRecord).info;
        const QStringList listed = listedAspects(info);
        QVERIFY(listed.contains(QStringLiteral("0-1:%1").arg(AspectTrine)));
        QVERIFY(listed.contains(QStringLiteral("1-0:%1").arg(AspectTrine)));
        for (const QString &entry : listed) {
            // Splitting "0-1:id" gives the two points and the aspect id; swapping the first two
            // parts must give another entry of the list.
            const QStringList parts = entry.split(QRegularExpression("[-:]"));
            QVERIFY2(listed.contains(parts.at(1) + '-' + parts.at(0) + ':' + parts.at(2)), qPrintable(entry));
        }
        Calculation calculation;
        calculation.setAstroSettings(readingSettings());
        // List comparison respects order and length, so an extra, missing or displaced aspect
        // fails here even if its mirrored entry exists.
        QCOMPARE(listed, pairs(calculation.aspectsWithin(chartOf(trineRecord, readingSettings()).planets, {})));

        const AspectDescriptionCommon definitions;
        for (const InfoUsersPlanet &planet : info.planets) {
            for (const InfoUsersAspect &aspect : planet.aspects) {
                const AspectDescription definition = definitions.aspect(aspect.id);
                QCOMPARE(aspect.kind, int(AspectDescription::Major));
                QCOMPARE(aspect.colorClass, definition.colorClass);
                QCOMPARE(aspect.angle, definition.angle);
                QCOMPARE(aspect.name, definition.name);
                QCOMPARE(aspect.key, definition.key);
                QCOMPARE(aspect.glyph, definition.glyph);
                QCOMPARE(aspect.color, definition.color);
                QVERIFY(!aspect.dateTime1.isValid() && !aspect.dateTime2.isValid());
            }
        }
    }

    void partnerDisabled()
    {
        const InfoUsers info = run(readingSettings(), personRecord, partnerRecord).info;
        // No partner is marked by -1, since 0 is a real sign, as sunSignsAtOwnOffset shows.
        QCOMPARE(info.partnerSunSign, -1);
        QVERIFY(info.partnerName.isEmpty());
        QVERIFY(info.partnerPlace.isEmpty());
        QVERIFY(!info.partnerDateTime.isValid());
        QVERIFY(info.synastryAspects.isEmpty());
        QVERIFY(info.sunSign >= 0);
    }

    // The partner's chart at the partner's own moment; synastry pairs keep the person's point first,
    // and a point may meet its namesake.
    void partnerEnabled()
    {
        const InfoUsers info = run(readingSettings(), personRecord, enabled(partnerRecord)).info;
        QCOMPARE(info.partnerName, QStringLiteral("Ben"));
        QCOMPARE(info.partnerPlace, QStringLiteral("(40.71 North, 74 West)"));
        QCOMPARE(info.partnerDateTime, partnerRecord.dateTime());
        Calculation calculation;
        calculation.setAstroSettings(readingSettings());
        const QList<Aspect> expected = calculation.crossAspects(chartOf(personRecord, readingSettings()).planets,
                                                                chartOf(partnerRecord, readingSettings()).planets);
        // Without this check, two empty lists would compare equal and the next line would prove
        // nothing.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(pairs(info.synastryAspects), pairs(expected));

        // With the same record on both sides, each point is 0 degrees from its namesake, which
        // gives the conjunctions, and the Sun-Moon trine shows up in both directions.
        const InfoUsers twins = run(readingSettings(), trineRecord, enabled(trineRecord)).info;
        const QStringList synastry = pairs(twins.synastryAspects);
        for (const QString &entry : {QStringLiteral("0-0:%1").arg(AspectConjunct), QStringLiteral("1-1:%1").arg(AspectConjunct),
                                     QStringLiteral("0-1:%1").arg(AspectTrine), QStringLiteral("1-0:%1").arg(AspectTrine)})
            QVERIFY2(synastry.contains(entry), qPrintable(entry));
    }

    void aspectsOff()
    {
        AstroSettings settings = readingSettings();
        settings.majorAspects = settings.minorAspects = false;
        // This pair of records yields aspects within the chart and between the charts when major
        // aspects are on, so the empty lists below come from the switches and not from the sky.
        // The twelve points stay.
        const InfoUsers info = run(settings, trineRecord, enabled(trineRecord)).info;
        QCOMPARE(info.planets.size(), 12);
        QVERIFY(listedAspects(info).isEmpty());
        QVERIFY(info.synastryAspects.isEmpty());
    }

    void sunSignsAtOwnOffset_data()
    {
        QTest::addColumn<QByteArray>("computerZone");
        for (const char *zone : {"UTC", "Europe/Berlin", "Asia/Kolkata", "America/St_Johns"})
            QTest::newRow(zone) << QByteArray(zone);
    }
    // The Sun entered Aries on 2024-03-20 at 03:06 UT. Each record's moment lies an hour from it
    // at the record's own offset, and on the other side of it when read in any of these zones.
    void sunSignsAtOwnOffset()
    {
        QFETCH(QByteArray, computerZone);
        TestEnvironment::setComputerZone(computerZone);
        // 23:00 at five hours behind UT is 04:00 UT on 20 March, 54 minutes after the ingress,
        // hence sign 0.
        const PersonalData afterIngress = record("after", {2024, 3, 19}, {23, 0}, -5.0f, 40.71, -74.0);
        // 07:00 at five hours ahead of UT is 02:00 UT, 66 minutes before the ingress, hence sign
        // 11.
        const PersonalData beforeIngress = record("before", {2024, 3, 20}, {7, 0}, 5.0f, 41.3, 69.2);
        const InfoUsers info = run(readingSettings(), afterIngress, enabled(beforeIngress)).info;
        // Restored before the comparisons, because a failing QCOMPARE returns at once and would
        // leave the row's zone in force for the tests that follow.
        TestEnvironment::setComputerZone("Asia/Kolkata");
        QCOMPARE(info.sunSign, 0);
        QCOMPARE(info.partnerSunSign, 11);
    }

    // Hundreds of runs leave no open files, threads or uses of the calculation mutex behind.
    void repeatedRunsLeaveNothingBehind()
    {
        // A first run before the snapshot, so that whatever is set up once and then kept belongs
        // to the baseline and is not taken for a leak.
        run(readingSettings(), personRecord, enabled(partnerRecord));
        const ProcessResources::Snapshot before = ProcessResources::now();
        for (int i = 0; i < 500; ++i)
            run(readingSettings(), personRecord, enabled(partnerRecord));
        QCOMPARE(ProcessResources::openFileCount(), before.openFiles);
        QCOMPARE(CalculationMutexHolder::uses(), before.calculationMutexUses);
        // At most: a thread of an earlier run may still have been on its way out when counted.
        QTRY_VERIFY(ProcessResources::threadCount() <= before.threads);
    }
};

// Creates a QCoreApplication without a GUI; run() needs that object as the context of its
// connection.
QTEST_GUILESS_MAIN(TestInfoWorker)
#include "tst_infoworker.moc"
