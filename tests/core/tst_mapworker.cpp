/*
 * Checks the map positions that CalculateProjectionOnMap delivers against those of the external
 * program swetest. runMap() sets up one worker, starts it, waits for its result and its end, and
 * returns the points together with the request numbers and the order of the closing signals. The
 * reference test feeds it local moments whose UT is written out by hand, then repeats the request
 * with another person and another place to show that neither matters. Further tests cover an empty
 * selection, two requests at once and resources left after many runs.
 */
#include "CalculateProjectionOnMap.h"
#include "CalculationMutexHolder.h"
#include "ChartInputs.h"
#include "EventWait.h"
#include "FinishOrder.h"
#include "ProcessResources.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QPointer>
#include <QStandardPaths>
#include <QTest>

#include <cmath>

using ChartInputs::everyPoint;
using ChartInputs::inZone;
using ChartInputs::noPoint;

namespace {

// Berlin is two hours ahead of UT in July, so 12:00 here is the 10:00 UT of the first reference
// row.
const PersonalData berlinSummer =
    inZone(QDateTime(QDate(2024, 7, 1), QTime(12, 0)), "Europe/Berlin", 0.0f, 52.52, 13.405);

struct MapRun
{
    QMap<int, QPointF> points;
    quint64 started = 0;
    quint64 tagged = 0;
    int received = 0;
    // Tells whether the worker reported its end only after its result; an end reported first could
    // tear the worker down too early for a receiver.
    bool finishedAfterResult = false;
};

// A request as the map view makes it: person, local data and settings, then start.
MapRun runMap(const AstroSettings &settings, const PersonalData &local, const PersonalData &person = PersonalData())
{
    MapRun outcome;
    auto *worker = new CalculateProjectionOnMap;
    QPointer<ThreadCreate> creator = new ThreadCreate(worker);
    QObject::connect(worker, &CalculateProjectionOnMap::result, QCoreApplication::instance(), [&outcome](QMap<int, QPointF> points, quint64 request) {
        ++outcome.received;
        outcome.points = points;
        outcome.tagged = request;
    });
    // Built before start(), so that it is already watching when the worker's signals come, and
    // kept alive until its verdict is read after the wait.
    const FinishOrder order(worker, &CalculateProjectionOnMap::result);
    worker->setPersonalData(person);
    worker->setLocalData(local);
    worker->setAstroSettings(settings);
    outcome.started = creator->start();
    // The wait covers the creator's end too, so the lambda's reference to outcome is no longer
    // used once this function returns.
    if (!EventWait::until([&] { return outcome.received == 1 && creator.isNull(); }))
        qFatal("the map worker did not deliver its result and end");
    outcome.finishedAfterResult = order.finishedAfterResult();
    return outcome;
}

} // namespace

class TestMapWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("America/St_Johns");
        // A failure in initTestCase keeps Qt Test from running the test functions, so a missing
        // swetest shows up once, here, and not as wrong positions.
        QVERIFY2(!QStandardPaths::findExecutable("swetest").isEmpty(), "swetest is needed for the reference positions");
    }

    void pointsAgreeWithReference_data()
    {
        QTest::addColumn<PersonalData>("local");
        // The expected UT is written out and not derived from the record, so an error in zone
        // handling cannot cancel itself out. Sydney's 06:30 minus 11 hours falls on the previous
        // day, Anchorage's 18:20 plus 9 hours on the next.
        QTest::addColumn<QDateTime>("ut");
        QTest::newRow("Berlin, summer time") << berlinSummer << QDateTime(QDate(2024, 7, 1), QTime(10, 0), Qt::UTC);
        QTest::newRow("Kolkata, +5:30 by hand")
            << inZone(QDateTime(QDate(2023, 12, 31), QTime(23, 45)), "", 5.5f, 22.5726, 88.3639)
            << QDateTime(QDate(2023, 12, 31), QTime(18, 15), Qt::UTC);
        QTest::newRow("Sydney, summer time")
            << inZone(QDateTime(QDate(2025, 1, 15), QTime(6, 30)), "Australia/Sydney", 0.0f, -33.8688, 151.2093)
            << QDateTime(QDate(2025, 1, 14), QTime(19, 30), Qt::UTC);
        QTest::newRow("Anchorage, winter")
            << inZone(QDateTime(QDate(2020, 12, 21), QTime(18, 20)), "America/Anchorage", 0.0f, 61.2181, -149.9003)
            << QDateTime(QDate(2020, 12, 22), QTime(3, 20), Qt::UTC);
    }
    // Each point stands in the zenith at the longitude of its culmination line, right ascension
    // minus Greenwich apparent sidereal time (x = that + 180), and the latitude of its declination,
    // both as swetest gives them. The place and the person handed over change nothing.
    void pointsAgreeWithReference()
    {
        QFETCH(PersonalData, local);
        QFETCH(QDateTime, ut);
        const MapRun map = runMap(everyPoint(), local);
        QCOMPARE(map.tagged, map.started);
        QVERIFY(map.finishedAfterResult);
        // A QMap sorts its keys, so 12 comes before 24 here, whatever order the points were
        // calculated in.
        QCOMPARE(map.points.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24}));

        const SwetestReference::Equatorial reference = SwetestReference::equatorialAt(ut);
        for (auto it = map.points.cbegin(); it != map.points.cend(); ++it) {
            const QPointF equatorial = reference.points.value(it.key());
            // std::remainder brings the difference into -180 to 180: right ascension 10 and
            // sidereal time 350 give -340, which becomes 20, so x should be 200.
            const double longitude = std::remainder(equatorial.x() - reference.siderealDegrees, 360.0);
            const QString what = QStringLiteral("point %1: (%2, %3), expected (%4, %5)")
                                     .arg(it.key()).arg(it->x() - 180.0, 0, 'f', 6).arg(it->y(), 0, 'f', 6)
                                     .arg(longitude, 0, 'f', 6).arg(equatorial.y(), 0, 'f', 6);
            // The difference is wrapped again because the map's edges meet: x = 0.002 against a
            // longitude of 179.999 gives -359.997, which is really 0.003.
            QVERIFY2(qAbs(std::remainder(it->x() - 180.0 - longitude, 360.0)) < 0.01
                         && qAbs(it->y() - equatorial.y()) < 0.01, qPrintable(what));
            QVERIFY(it->x() >= 0.0 && it->x() <= 360.0);
        }
        // The Sun's latitude follows the seasons.
        const double sun = map.points.value(0).y();
        // The bound of 20 degrees suits rows near the solstices. A row dated in early April, when
        // the Sun stands only a few degrees north, would need another limit.
        QVERIFY2(ut.date().month() >= 4 && ut.date().month() <= 9 ? sun > 20.0 : sun < -20.0, qPrintable(QString::number(sun)));

        PersonalData otherPerson = inZone(QDateTime(QDate(1950, 1, 1), QTime(0, 0)), "", -8.0f, -40.0, -70.0);
        QCOMPARE(runMap(everyPoint(), local, otherPerson).points, map.points);
        PersonalData otherSideOfTheWorld = local;
        // Only the two sides are set anew on the copy; date, time and zone stay, so the expected
        // points stay too.
        otherSideOfTheWorld.setLatitudeSide(local.latitude() >= 0.0);
        otherSideOfTheWorld.setLongitudeSide(local.longitude() < 0.0);
        QCOMPARE(runMap(everyPoint(), otherSideOfTheWorld).points, map.points);
    }

    void noPointEnabled()
    {
        // runMap() insists on one result, so this also shows that an empty selection is still
        // answered, with an empty map.
        const MapRun map = runMap(noPoint(), berlinSummer);
        QVERIFY(map.points.isEmpty());
        QVERIFY(map.finishedAfterResult);
    }

    // Two requests started back to back: two workers, one tagged result each.
    void backToBackRequests()
    {
        QList<quint64> tags;
        QList<quint64> started;
        // runMap() cannot serve here, as it waits for one worker before the next could start. The
        // QPointers turn null when the creators are gone, which is what the wait below looks for.
        QList<QPointer<ThreadCreate>> creators;
        for (int i = 0; i < 2; ++i) {
            auto *worker = new CalculateProjectionOnMap;
            auto *creator = new ThreadCreate(worker);
            connect(worker, &CalculateProjectionOnMap::result, this, [&tags](QMap<int, QPointF>, quint64 request) {
                tags << request;
            });
            worker->setLocalData(berlinSummer);
            worker->setAstroSettings(AstroSettings());
            started << creator->start();
            creators << creator;
        }
        QVERIFY(EventWait::until([&] { return creators.first().isNull() && creators.last().isNull(); }));
        // The workers may finish in either order, so tags arriving as 8, 7 become 7, 8. The
        // started list is left unsorted, which relies on a later start() returning a higher
        // number.
        std::sort(tags.begin(), tags.end());
        QCOMPARE(tags, started);
    }

    void repeatedRunsLeaveNothingBehind()
    {
        // Run once before the snapshot, so that anything set up on first use is already counted in
        // it.
        runMap(AstroSettings(), berlinSummer);
        const ProcessResources::Snapshot before = ProcessResources::now();
        for (int i = 0; i < 500; ++i)
            runMap(AstroSettings(), berlinSummer);
        QCOMPARE(ProcessResources::openFileCount(), before.openFiles);
        QCOMPARE(CalculationMutexHolder::uses(), before.calculationMutexUses);
        // At most: a thread of an earlier run may still have been on its way out when counted.
        QTRY_VERIFY(ProcessResources::threadCount() <= before.threads);
    }
};

QTEST_GUILESS_MAIN(TestMapWorker)
#include "tst_mapworker.moc"
