/*
 * Drives CalculateNatalChart on its own thread through ThreadCreate and compares what its result
 * signal delivers with charts and aspects worked out directly on the test's thread. A Wheel stands
 * in for the requester: request() builds, fills and starts one worker, and the result() slot
 * counts each delivery but stores only what its RequestTracker accepts. Results arrive through the
 * event loop, so the tests wait with the QTRY macros before they read the wheel. The last test
 * sends requests in bulk and compares the process's resources before and after.
 */
#include "AspectDescription.h"
#include "AspectPairs.h"
#include "CalculateNatalChart.h"
#include "Calculation.h"
#include "CalculationMutexHolder.h"
#include "ChartInputs.h"
#include "FacadeChart.h"
#include "GlobalEnums.h"
#include "LibraryFiles.h"
#include "ProcessResources.h"
#include "RequestBatches.h"
#include "RequestTracker.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTest>

#include <atomic>

using namespace AspectPairs;
using namespace ChartInputs;

namespace {
constexpr int sun = 0;
constexpr int moon = 1;

// The three records differ in date, time, offset and place, so a chart calculated from the wrong
// one cannot pass for the right one.
const PersonalData personRecord = record("person", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData localRecord = record("local", {2024, 3, 10}, {9, 0}, 0.0f, 51.5, -0.13);
const PersonalData partnerRecord = record("partner", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0);
// The Sun at 355.2 and the Moon at 114.3 degrees: a trine, 0.9 degrees from exact.
const PersonalData trineRecord = record("trine", {2000, 3, 15}, {12, 0}, 0.0f, 48.0, 11.0);

// Turning the meridian on puts the Midheaven last among a chart's points, which chartTypes()
// checks.
AstroSettings withAspects()
{
    AstroSettings settings;
    settings.majorAspects = settings.minorAspects = true;
    settings.ascendant = settings.meridian = true;
    return settings;
}

QList<int> ids(const QList<Planet> &points)
{
    QList<int> list;
    for (const Planet &p : points)
        list << p.id;
    return list;
}

// A requester as the chart wheel is: keeps the newest result, counts what reaches it.
class Wheel : public QObject
{
    Q_OBJECT
public:
    QList<NatalData> charts;
    QList<Aspect> aspects;
    quint64 keptRequest = 0;
    // Counts deliveries, dropped ones included, so a test can wait for a result that is not going
    // to be kept.
    int received = 0;
    bool onGuiThread = true;

    // Atomic because the ending worker threads add to these while the test's thread reads them.
    std::atomic<int> threadsEndedWithFilesOpen{0};
    std::atomic<int> threadsEnded{0};

    // Creates the worker as the wheel does, started with the given inputs.
    QPointer<ThreadCreate> request(int type, const AstroSettings &settings, const PersonalData &pers,
                                   const PersonalData &local, const PersonalData &partner,
                                   quint64 *number = nullptr)
    {
        // The caller gets a QPointer to the creator: it turns null once the creator is destroyed,
        // which is how the tests see that a request is over.
        auto *worker = new CalculateNatalChart;
        auto *creator = new ThreadCreate(worker);
        connect(worker, &CalculateNatalChart::result, this, &Wheel::result);
        // Runs on the worker's thread once its run is over: the streams the data files were
        // read through (memory streams, so no descriptor shows them) must be closed by then.
        connect(worker->thread(), &QThread::finished, worker->thread(), [this] {
            // The question is about the calling thread, so this must run on the ending thread
            // itself. The direct connection does that; a queued one would ask about the thread
            // that the QThread object lives in.
            if (LibraryFiles::anyOpenOnThisThread())
                ++threadsEndedWithFilesOpen;
            ++threadsEnded;
        }, Qt::DirectConnection);
        // Every input is set before start(), so the run finds all of them in place.
        worker->setAstroSettings(settings);
        worker->setTypeNatal(type);
        worker->setPersonalData(pers);
        worker->setLocalData(local);
        worker->setPartnerData(partner);
        // start() gives the number that later comes back with the result, which lets a test tell
        // which request was kept.
        const quint64 started = creator->start();
        if (number)
            *number = started;
        return creator;
    }

public slots:
    void result(QList<NatalData> charts, QList<Aspect> aspects, quint64 request)
    {
        // Counted before the tracker is asked, so a result that is turned down still shows.
        ++received;
        // Once false it stays false: a single delivery on a wrong thread is not hidden by later
        // ones.
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        // A result older than one already accepted is refused and leaves the stored charts,
        // aspects and number alone.
        if (!m_tracker.accept(request))
            return;
        this->charts = charts;
        this->aspects = aspects;
        keptRequest = request;
    }

private:
    RequestTracker m_tracker;
};

// A failing QCOMPARE returns from this helper only: the failure is recorded, but the calling test
// runs on.
void compareChart(const NatalData &actual, const NatalData &expected)
{
    QCOMPARE(actual.ascendant, expected.ascendant);
    QCOMPARE(actual.mc, expected.mc);
    QCOMPARE(actual.cusps, expected.cusps);
    // Comparing the ids first also proves both lists equally long, which the loop below needs to
    // index the expected points.
    QCOMPARE(ids(actual.planets), ids(expected.planets));
    for (int i = 0; i < actual.planets.size(); ++i)
        QCOMPARE(actual.planets.at(i).longitude, expected.planets.at(i).longitude);
}
} // namespace

class TestNatalChartWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // St John's keeps -3:30, or -2:30 in summer, an offset none of the records has, so taking
        // the computer's zone for a record's would shift the moment.
        TestEnvironment::setComputerZone("America/St_Johns");
    }

    void chartTypes_data() { addChartTypeRows(personRecord, localRecord, partnerRecord); }
    // Each chart belongs to its own record, at that record's place and moment; the emitted
    // aspects are the wheel's: each pair once within a chart, every ordered pair between two.
    void chartTypes()
    {
        QFETCH(int, type);
        QFETCH(QList<PersonalData>, records);
        const AstroSettings settings = withAspects();
        Wheel wheel;
        const QPointer<ThreadCreate> creator =
            wheel.request(type, settings, personRecord, localRecord, partnerRecord);
        QTRY_COMPARE(wheel.received, 1);
        QVERIFY(wheel.onGuiThread);
        // The result arrives while the thread may still be ending, so the creator's own end is
        // waited for separately.
        QTRY_VERIFY(creator.isNull());

        QCOMPARE(wheel.charts.size(), records.size());
        Calculation calculation;
        calculation.setAstroSettings(settings);
        for (int i = 0; i < records.size(); ++i) {
            const NatalData expected = FacadeChart::of(records.at(i), settings);
            compareChart(wheel.charts.at(i), expected);
            // The expected aspects come from the expected points, not from the worker's, so an
            // error in the worker cannot appear on both sides.
            QCOMPARE(pairs(wheel.charts.at(i).aspects), pairs(calculation.aspectsWithin(expected.planets, {})));
            QCOMPARE(wheel.charts.at(i).planets.last().id, int(PointId::Midheaven));
        }

        // A single chart lists an aspect from both of its ends, while the emitted list has the
        // mirrored half removed. The size check makes sure there was something to remove.
        if (records.size() == 1) {
            QCOMPARE(pairs(wheel.aspects), pairs(Calculation::removeMirroredAspects(wheel.charts.first().aspects)));
            QVERIFY(wheel.charts.first().aspects.size() > wheel.aspects.size());
        } else {
            // With two charts the emitted aspects run from the points of the first to those of the
            // last.
            const QList<Aspect> cross =
                calculation.crossAspects(wheel.charts.first().planets, wheel.charts.last().planets);
            QCOMPARE(pairs(wheel.aspects), pairs(cross));
            // Keeps the comparison above from passing on two empty lists.
            QVERIFY(!cross.isEmpty());
        }
    }

    void oneChartKeepsEachPairOnce()
    {
        Wheel wheel;
        wheel.request(GlobalEnums::Personal, sunAndMoonOnly(), trineRecord, localRecord, partnerRecord);
        QTRY_COMPARE(wheel.received, 1);
        QCOMPARE(wheel.charts.size(), 1);
        QCOMPARE(ids(wheel.charts.first().planets), (QList<int>{sun, moon}));
        // From 355.2 forward to 114.3 is 119.1 degrees, within reach of the 120 of a trine. The
        // chart holds it in both directions, the emitted list once.
        QCOMPARE(pairs(wheel.charts.first().aspects), (QStringList{pair(sun, moon, AspectTrine), pair(moon, sun, AspectTrine)}));
        QCOMPARE(pairs(wheel.aspects), QStringList{pair(sun, moon, AspectTrine)});
    }

    // Two charts of the same moment: every point meets its twin, and Sun-to-Moon and
    // Moon-to-Sun join different points of the two rings, so both are drawn.
    void twoChartsKeepEveryOrderedPair()
    {
        Wheel wheel;
        wheel.request(GlobalEnums::PersonalTransit, sunAndMoonOnly(), trineRecord, trineRecord, partnerRecord);
        QTRY_COMPARE(wheel.received, 1);
        QCOMPARE(wheel.charts.size(), 2);
        // Two points against two give four ordered pairs: each point at 0 degrees from its twin,
        // and the trine once from either ring.
        QCOMPARE(pairs(wheel.aspects), (QStringList{pair(sun, sun, AspectConjunct), pair(sun, moon, AspectTrine),
                                                    pair(moon, sun, AspectTrine), pair(moon, moon, AspectConjunct)}));
    }

    void partnerChartAtPartnersOwnMoment()
    {
        Wheel single;
        single.request(GlobalEnums::Partner, withAspects(), personRecord, localRecord, partnerRecord);
        Wheel pair;
        pair.request(GlobalEnums::PersonalPartner, withAspects(), personRecord, localRecord, partnerRecord);
        // The two workers run at the same time and may finish in either order, so one condition
        // waits for both.
        QTRY_VERIFY(single.received == 1 && pair.received == 1);
        compareChart(pair.charts.last(), single.charts.first());
    }

    void aspectsOffLeavesPointsAndCusps()
    {
        AstroSettings settings = withAspects();
        settings.majorAspects = settings.minorAspects = false;
        Wheel wheel;
        wheel.request(GlobalEnums::PersonalPartner, settings, personRecord, localRecord, partnerRecord);
        QTRY_COMPARE(wheel.received, 1);
        QVERIFY(wheel.aspects.isEmpty());
        for (const NatalData &chart : qAsConst(wheel.charts)) {
            QVERIFY(chart.aspects.isEmpty());
            // Switching aspects off must not thin out the points: the angles are still on and
            // still listed.
            QCOMPARE(chart.planets.size(), 12);
            QCOMPARE(chart.cusps.size(), 12);
        }
    }

    void unknownTypeSendsNothingAndEnds()
    {
        Wheel wheel;
        // The soak test below cycles through types 0 to 5; 6 is the first number past them.
        const QPointer<ThreadCreate> creator =
            wheel.request(6, withAspects(), personRecord, localRecord, partnerRecord);
        QTRY_VERIFY(creator.isNull());
        // A result emitted just before the thread ended could still be queued. Delivering it now
        // makes the zero below mean that nothing was sent.
        QCoreApplication::processEvents();
        QCOMPARE(wheel.received, 0);
    }

    // The older request is held on its thread until the newer one has been delivered.
    void olderResultArrivingLastIsDropped()
    {
        Wheel wheel;
        QSemaphore gate;
        // Built by hand instead of through request(), because the blocking call has to be queued
        // between creating the worker and starting it.
        auto *worker = new CalculateNatalChart;
        auto *creator = new ThreadCreate(worker);
        connect(worker, &CalculateNatalChart::result, &wheel, &Wheel::result);
        // Queued to the worker, so it runs on the worker's thread and blocks there, not on the
        // test's thread, which has to go on delivering the newer result.
        QMetaObject::invokeMethod(worker, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
        worker->setAstroSettings(withAspects());
        worker->setTypeNatal(GlobalEnums::Current);
        const quint64 older = creator->start();

        quint64 newer = 0;
        wheel.request(GlobalEnums::Personal, withAspects(), personRecord, localRecord, partnerRecord, &newer);
        QVERIFY(newer > older);
        QTRY_COMPARE(wheel.received, 1);
        gate.release();
        // The late result does arrive and is counted; the checks below show that it replaced
        // nothing.
        QTRY_COMPARE(wheel.received, 2);
        QCOMPARE(wheel.keptRequest, newer);
        compareChart(wheel.charts.first(), FacadeChart::of(personRecord, withAspects()));
    }

    // Thousands of requests leave no open files, threads or uses of the calculation mutex.
    void soakLeavesNothingBehind()
    {
        // Warm up: the first request loads what the process keeps for good.
        Wheel warmUp;
        const QPointer<ThreadCreate> first =
            warmUp.request(GlobalEnums::PersonalTransit, withAspects(), personRecord, localRecord, partnerRecord);
        QTRY_VERIFY(first.isNull());

        // Taken only after the warm-up request has ended, so that its thread and lasting files do
        // not count as a difference.
        const ProcessResources::Snapshot before = ProcessResources::now();
        Wheel wheel;
        constexpr int batches = 40;
        constexpr int batchSize = 50;
        QVERIFY(runRequestBatches(batches, batchSize, [&](int batch, int i) {
            // The starting type moves on with each batch: batch 0 begins 0, 1, 2 and batch 1
            // begins 1, 2, 3, so the types meet in changing order.
            return wheel.request((batch + i) % 6, withAspects(), personRecord, localRecord, partnerRecord);
        }));
        QTRY_COMPARE(wheel.received, batches * batchSize);
        QCOMPARE(wheel.threadsEnded.load(), batches * batchSize);
        QCOMPARE(wheel.threadsEndedWithFilesOpen.load(), 0);
        QCOMPARE(ProcessResources::openFileCount(), before.openFiles);
        QCOMPARE(CalculationMutexHolder::uses(), before.calculationMutexUses);
        // Polled, because a thread emits finished shortly before it is really gone.
        QTRY_COMPARE(ProcessResources::threadCount(), before.threads);
    }
};

QTEST_GUILESS_MAIN(TestNatalChartWorker)
#include "tst_natalchartworker.moc"
