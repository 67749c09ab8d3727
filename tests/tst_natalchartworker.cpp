/*
 * Runs the natal chart worker on its own threads and checks what it sends back against the same
 * charts computed directly on the test's thread. Wheel.request() creates a worker, connects it,
 * hands it the inputs and starts it; the result comes back through the event loop to
 * Wheel::result(), which counts it and keeps it only if its request number is accepted. The tests
 * therefore wait with QTRY macros, both for results and for the creator object to be destroyed.
 * Further tests cover results arriving out of order, an unknown chart type, and files, threads and
 * mutex uses left over after many requests.
 */
#include "AspectDescription.h"
#include "CalculateNatalChart.h"
#include "Calculation.h"
#include "CalculationMutexHolder.h"
#include "GlobalEnums.h"
#include "RequestTracker.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSemaphore>
#include <QtTest>

#include <swephexp.h>

#include <atomic>

namespace {
constexpr int sun = 0;
constexpr int moon = 1;

PersonalData record(const QString &name, const QDate &date, const QTime &time, float utc,
                    double latitude, double longitude)
{
    PersonalData data;
    data.name = name;
    data.date = date;
    data.time = time;
    data.utc = utc;
    data.useUtc = true;
    data.latitudeData = QString::number(qAbs(latitude));
    data.setLatitudeSide(latitude < 0);
    data.longitudeData = QString::number(qAbs(longitude));
    data.setLongitudeSide(longitude > 0);
    return data;
}

const PersonalData personRecord = record("person", {1980, 5, 17}, {14, 30}, 2.0f, 52.52, 13.40);
const PersonalData localRecord = record("local", {2024, 3, 10}, {9, 0}, 0.0f, 51.5, -0.13);
const PersonalData partnerRecord = record("partner", {1975, 11, 2}, {6, 15}, -5.0f, 40.71, -74.0);
// The Sun at 355.2 and the Moon at 114.3 degrees: a trine, 0.9 degrees from exact.
const PersonalData trineRecord = record("trine", {2000, 3, 15}, {12, 0}, 0.0f, 48.0, 11.0);

AstroSettings withAspects()
{
    AstroSettings settings;
    settings.majorAspects = settings.minorAspects = true;
    settings.ascendant = settings.meridian = true;
    return settings;
}

// Clears every flag before setting four, so no point that is on by default gets in. The ascendant
// and meridian stay off too, which lets the tests write out the complete aspect lists by hand.
AstroSettings sunAndMoonOnly()
{
    AstroSettings settings;
    for (int flag = 0; flag < AstroSettings::flagCount; ++flag)
        settings.setFlag(flag, false);
    settings.majorAspects = settings.minorAspects = true;
    settings.sun = settings.moon = true;
    return settings;
}

QString pair(int id1, int id2, int aspect)
{
    return QStringLiteral("%1-%2:%3").arg(id1).arg(id2).arg(aspect);
}

// Keeps the order of the list, so comparing two results also checks the order in which the aspects
// come.
QStringList pairs(const QList<Aspect> &aspects)
{
    QStringList list;
    for (const Aspect &a : aspects)
        list << pair(a.id1, a.id2, a.id);
    return list;
}

QList<int> ids(const QList<Planet> &points)
{
    QList<int> list;
    for (const Planet &p : points)
        list << p.id;
    return list;
}

// Whether the calling thread still holds any of the library's data files open (the library
// keeps them per thread, in five slots); asked, like every library call, under the mutex.
bool libraryFilesOpenOnThisThread()
{
    constexpr int fileSlots = 5;
    QMutex *mutex = CalculationMutexHolder::acquire();
    bool open = false;
    {
        // The inner block unlocks the mutex before release() gives up its use. acquire() and
        // release() must stay paired, because the soak test compares the count of uses.
        QMutexLocker lock(mutex);
        for (int slot = 0; slot < fileSlots; ++slot) {
            double start = 0;
            double end = 0;
            int number = 0;
            open = open || swe_get_current_file_data(slot, &start, &end, &number) != nullptr;
        }
    }
    CalculationMutexHolder::release();
    return open;
}

// Counts this process's descriptors, on Linux only. The one opened to read the directory may be
// counted as well, but it is so in both readings that get compared. QDir::System keeps entries
// such as sockets and pipes in the list.
int openFileCount()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

int threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    status.open(QIODevice::ReadOnly);
    // "Threads:" is eight characters long, so mid(8) leaves the number with its leading white
    // space: "Threads:\t3" gives 3. Without such a line the result is -1.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

// A requester as the chart wheel is: keeps the newest result, counts what reaches it.
class Wheel : public QObject
{
    Q_OBJECT
public:
    QList<NatalData> charts;
    QList<Aspect> aspects;
    quint64 keptRequest = 0;
    int received = 0;
    bool onGuiThread = true;

    // Both counters are atomic because the worker threads raise them while the test's thread reads
    // them.
    std::atomic<int> threadsEndedWithFilesOpen{0};
    std::atomic<int> threadsEnded{0};

    // Creates the worker as the wheel does, started with the given inputs.
    QPointer<ThreadCreate> request(int type, const AstroSettings &settings, const PersonalData &pers,
                                   const PersonalData &local, const PersonalData &partner,
                                   quint64 *number = nullptr)
    {
        auto *worker = new CalculateNatalChart;
        auto *creator = new ThreadCreate(worker);
        // Connected before start(), so that no result can be missed. The wheel lives on another
        // thread than the worker, so the signal is queued and result() runs on the wheel's thread.
        connect(worker, &CalculateNatalChart::result, this, &Wheel::result);
        // Runs on the worker's thread once its run is over: the streams the data files were
        // read through (memory streams, so no descriptor shows them) must be closed by then.
        connect(worker->thread(), &QThread::finished, worker->thread(), [this] {
            // The direct connection matters: a queued call would run on the thread that owns the
            // QThread object and look at that thread's file slots instead. This counter goes up
            // before threadsEnded, so once all the threads are counted it is final too.
            if (libraryFilesOpenOnThisThread())
                ++threadsEndedWithFilesOpen;
            ++threadsEnded;
        }, Qt::DirectConnection);
        worker->setAstroSettings(settings);
        worker->setTypeNatal(type);
        worker->setPersonalData(pers);
        worker->setLocalData(local);
        worker->setPartnerData(partner);
        const quint64 started = creator->start();
        if (number)
            *number = started;
        // The returned QPointer turns null when the creator is destroyed, which the tests take as
        // the sign that the request has wound down.
        return creator;
    }

public slots:
    void result(QList<NatalData> charts, QList<Aspect> aspects, quint64 request)
    {
        // Counted before the tracker decides, so a dropped result still shows in `received`.
        // onGuiThread stays false after a single delivery on another thread.
        ++received;
        onGuiThread = onGuiThread && QThread::currentThread() == qApp->thread();
        if (!m_tracker.accept(request))
            return;
        this->charts = charts;
        this->aspects = aspects;
        keptRequest = request;
    }

private:
    RequestTracker m_tracker;
};

// The chart of one record as the facade computes it on this thread.
NatalData expectedChart(const PersonalData &person, const AstroSettings &settings)
{
    Calculation calculation;
    calculation.setAstroSettings(settings);
    calculation.setPersonalData(person);
    NatalData chart;
    // The angles come first because chartPoints() takes them as input. The chart's own aspects are
    // left empty here; chartTypes() works them out separately.
    chart.ascendant = calculation.ascendant(false);
    chart.mc = calculation.midheaven(false);
    chart.cusps = calculation.houseCusps(false);
    chart.planets = calculation.chartPoints(chart.ascendant, chart.mc, false, false);
    return chart;
}

// A failing QCOMPARE returns from this function only: the test is marked as failed, but its caller
// goes on. The ids are compared before the loop, so both lists have the same length when it
// indexes them.
void compareChart(const NatalData &actual, const NatalData &expected)
{
    QCOMPARE(actual.ascendant, expected.ascendant);
    QCOMPARE(actual.mc, expected.mc);
    QCOMPARE(actual.cusps, expected.cusps);
    QCOMPARE(ids(actual.planets), ids(expected.planets));
    for (int i = 0; i < actual.planets.size(); ++i)
        QCOMPARE(actual.planets.at(i).longitude, expected.planets.at(i).longitude);
}
} // namespace

// Lets QTest carry a list of records as a data column.
Q_DECLARE_METATYPE(QList<PersonalData>)

class TestNatalChartWorker : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::clearSettings();
        // This zone is offset by a half hour, so it matches none of the records' own offsets of 2,
        // 0 and -5 hours.
        TestEnvironment::setComputerZone("America/St_Johns");
    }

    // The order of the records is the order expected of the charts: for PersonalTransit the
    // person's chart comes first and the local one second.
    void chartTypes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QList<PersonalData>>("records");
        QTest::newRow("Current") << int(GlobalEnums::Current) << QList<PersonalData>{localRecord};
        QTest::newRow("Personal") << int(GlobalEnums::Personal) << QList<PersonalData>{personRecord};
        QTest::newRow("Partner") << int(GlobalEnums::Partner) << QList<PersonalData>{partnerRecord};
        QTest::newRow("PersonalTransit") << int(GlobalEnums::PersonalTransit)
                                         << QList<PersonalData>{personRecord, localRecord};
        QTest::newRow("PartnerTransit") << int(GlobalEnums::PartnerTransit)
                                        << QList<PersonalData>{partnerRecord, localRecord};
        QTest::newRow("PersonalPartner") << int(GlobalEnums::PersonalPartner)
                                         << QList<PersonalData>{personRecord, partnerRecord};
    }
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
        QTRY_VERIFY(creator.isNull());

        QCOMPARE(wheel.charts.size(), records.size());
        Calculation calculation;
        calculation.setAstroSettings(settings);
        for (int i = 0; i < records.size(); ++i) {
            const NatalData expected = expectedChart(records.at(i), settings);
            compareChart(wheel.charts.at(i), expected);
            QCOMPARE(pairs(wheel.charts.at(i).aspects), pairs(calculation.aspectsWithin(expected.planets, {})));
            // withAspects() turns the meridian on, and the midheaven is expected to close the list
            // of points.
            QCOMPARE(wheel.charts.at(i).planets.last().id, int(PointId::Midheaven));
        }

        if (records.size() == 1) {
            // A chart's own list holds each aspect from both ends, so the emitted list without the
            // mirrored ones must be shorter.
            QCOMPARE(pairs(wheel.aspects), pairs(Calculation::removeMirroredAspects(wheel.charts.first().aspects)));
            QVERIFY(wheel.charts.first().aspects.size() > wheel.aspects.size());
        } else {
            const QList<Aspect> cross =
                calculation.crossAspects(wheel.charts.first().planets, wheel.charts.last().planets);
            QCOMPARE(pairs(wheel.aspects), pairs(cross));
            QVERIFY(!cross.isEmpty());
        }
    }

    // From 355.2 to 114.3 degrees is 119.1 degrees across zero, close enough to 120 for a trine.
    // The chart lists it as 0-1 and as 1-0, while the emitted list has 0-1 only.
    void oneChartKeepsEachPairOnce()
    {
        Wheel wheel;
        wheel.request(GlobalEnums::Personal, sunAndMoonOnly(), trineRecord, localRecord, partnerRecord);
        QTRY_COMPARE(wheel.received, 1);
        QCOMPARE(wheel.charts.size(), 1);
        QCOMPARE(ids(wheel.charts.first().planets), (QList<int>{sun, moon}));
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
        QCOMPARE(pairs(wheel.aspects), (QStringList{pair(sun, sun, AspectConjunct), pair(sun, moon, AspectTrine),
                                                    pair(moon, sun, AspectTrine), pair(moon, moon, AspectConjunct)}));
    }

    void partnerChartAtPartnersOwnMoment()
    {
        Wheel single;
        single.request(GlobalEnums::Partner, withAspects(), personRecord, localRecord, partnerRecord);
        Wheel pair;
        pair.request(GlobalEnums::PersonalPartner, withAspects(), personRecord, localRecord, partnerRecord);
        QTRY_VERIFY(single.received == 1 && pair.received == 1);
        // The partner is the second record of the pair, hence last(). Two separate wheels keep one
        // request's number from affecting whether the other's result is accepted.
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
            QCOMPARE(chart.planets.size(), 12);
            QCOMPARE(chart.cusps.size(), 12);
        }
    }

    // The soak test gets a result for each type from 0 to 5, so 6 is the first number past them.
    // Once the creator is gone, processEvents() delivers anything still queued, so that a stray
    // result would be counted before the check for zero.
    void unknownTypeSendsNothingAndEnds()
    {
        Wheel wheel;
        const QPointer<ThreadCreate> creator =
            wheel.request(6, withAspects(), personRecord, localRecord, partnerRecord);
        QTRY_VERIFY(creator.isNull());
        QCoreApplication::processEvents();
        QCOMPARE(wheel.received, 0);
    }

    // The older request is held on its thread until the newer one has been delivered.
    void olderResultArrivingLastIsDropped()
    {
        Wheel wheel;
        QSemaphore gate;
        // Built by hand instead of through request(), because the gate has to be queued before
        // start().
        auto *worker = new CalculateNatalChart;
        auto *creator = new ThreadCreate(worker);
        connect(worker, &CalculateNatalChart::result, &wheel, &Wheel::result);
        // Queued, so that acquire() blocks the worker's thread. Called directly it would block
        // this thread, which is the one that has to release the gate.
        QMetaObject::invokeMethod(worker, [&gate] { gate.acquire(); }, Qt::QueuedConnection);
        worker->setAstroSettings(withAspects());
        // The records stay unset, since this request's result is only counted and its content is
        // not compared.
        worker->setTypeNatal(GlobalEnums::Current);
        const quint64 older = creator->start();

        quint64 newer = 0;
        wheel.request(GlobalEnums::Personal, withAspects(), personRecord, localRecord, partnerRecord, &newer);
        QVERIFY(newer > older);
        QTRY_COMPARE(wheel.received, 1);
        gate.release();
        QTRY_COMPARE(wheel.received, 2);
        QCOMPARE(wheel.keptRequest, newer);
        compareChart(wheel.charts.first(), expectedChart(personRecord, withAspects()));
    }

    // Thousands of requests leave no open files, threads or uses of the calculation mutex.
    void soakLeavesNothingBehind()
    {
        // Warm up: the first request loads what the process keeps for good.
        Wheel warmUp;
        // The baselines below are read only after this request has wound down, so its own thread
        // and files do not count in them.
        const QPointer<ThreadCreate> first =
            warmUp.request(GlobalEnums::PersonalTransit, withAspects(), personRecord, localRecord, partnerRecord);
        QTRY_VERIFY(first.isNull());

        const int files = openFileCount();
        const int threads = threadCount();
        const int uses = CalculationMutexHolder::uses();
        Wheel wheel;
        constexpr int batches = 40;
        constexpr int batchSize = 50;
        for (int batch = 0; batch < batches; ++batch) {
            QList<QPointer<ThreadCreate>> creators;
            // Each batch of 50 starts one type further on and runs through all six types: batch 0
            // begins with type 0, batch 1 with type 1, batch 6 with 0 again.
            for (int i = 0; i < batchSize; ++i)
                creators << wheel.request((batch + i) % 6, withAspects(), personRecord, localRecord, partnerRecord);
            // Waiting here keeps at most one batch of creators alive at a time.
            QTRY_VERIFY(std::all_of(creators.cbegin(), creators.cend(), [](const auto &c) { return c.isNull(); }));
        }
        // All 2000 requests must deliver, including those whose result the tracker refuses as
        // overtaken.
        QTRY_COMPARE(wheel.received, batches * batchSize);
        QCOMPARE(wheel.threadsEnded.load(), batches * batchSize);
        QCOMPARE(wheel.threadsEndedWithFilesOpen.load(), 0);
        QCOMPARE(openFileCount(), files);
        QCOMPARE(CalculationMutexHolder::uses(), uses);
        // Retried, unlike the checks above, because the system may still count a thread for a
        // moment after it has finished.
        QTRY_COMPARE(threadCount(), threads);
    }
};

// No window is needed, but the application object is: its event loop delivers the queued results.
QTEST_GUILESS_MAIN(TestNatalChartWorker)
#include "tst_natalchartworker.moc"
