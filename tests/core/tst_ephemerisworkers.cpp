/*
 * Runs the table and graph ephemeris workers on their own threads and compares what they deliver
 * with swetest. runTable() drives a one-shot worker: connect, set inputs, start, then spin the
 * event loop until the result is in and the creator is gone. GraphOwner keeps one worker alive
 * over several requests and has to be closed with end() before it is destroyed. Expected moments
 * are civil dates and times read at an explicit offset, while the computer's zone is switched
 * underneath, so a dependence on that zone shows as a wrong row. The last test compares process
 * resources before and after many runs.
 */
#include "CalculateEphemerisChart.h"
#include "CalculateEphemerisTable.h"
#include "CalculationMutexHolder.h"
#include "ChartInputs.h"
#include "EphemerisStep.h"
#include "EventWait.h"
#include "FinishOrder.h"
#include "ProcessResources.h"
#include "SwetestReference.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"

#include <QPointer>
#include <QStandardPaths>
#include <QThread>
#include <QTest>

#include <atomic>
#include <cmath>

using ChartInputs::everyPoint;
using ChartInputs::noPoint;

namespace {

// The library and swetest compute the same thing; this allows for swetest's seven printed decimals.
constexpr double tolerance = 1e-6;

// The order in which the table delivers its series, with 24 before 12. A graph sample is a QMap,
// whose keys come out sorted, so there 12 precedes 24.
const QList<int> everyId{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 24, 12};

// The offset 4.0 and the June date match none of the requests below. A worker that took its offset
// or moment from this record instead of from its parameters would therefore give wrong positions.
PersonalData localRecord()
{
    return ChartInputs::record("here", {2024, 6, 1}, {9, 0}, 4.0f, 52.52, 13.40);
}

double angleDifference(double a, double b)
{
    // Measures the short way round the circle. For 359.9999999 and 0.0000001 the plain difference
    // is 359.9999998, and 360 minus that gives 0.0000002, which is within the tolerance.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360.0 - d);
}

// A table request as the table view makes it; waits for the result and for the worker's end.
struct TableRun
{
    QList<EphemerisList> list;
    QList<QDateTime> dates;
    quint64 started = 0;
    quint64 tagged = 0;
    int received = 0;
    bool finishedAfterResult = false;
};

// Returns after exactly one result and the creator's deletion. A second result arriving before
// that would make the count 2, the condition could no longer hold, and the run would abort at the
// timeout.
TableRun runTable(const AstroSettings &settings, const QDateTime &start, int typeStep, int count, float utc)
{
    TableRun outcome;
    auto *worker = new CalculateEphemerisTable;
    QPointer<ThreadCreate> creator = new ThreadCreate(worker);
    // The application object as context makes Qt queue the lambda to the main thread, so it runs
    // while the wait below spins the event loop. It writes to a local variable by reference, so
    // the function must not return while a result can still arrive.
    QObject::connect(worker, &CalculateEphemerisTable::result, QCoreApplication::instance(),
                     [&outcome](QList<EphemerisList> list, QList<QDateTime> dates, quint64 request) {
                         ++outcome.received;
                         outcome.list = list;
                         outcome.dates = dates;
                         outcome.tagged = request;
                     });
    // Has to be attached before start(), so that it is in place when the result is emitted.
    const FinishOrder order(worker, &CalculateEphemerisTable::result);
    worker->setPersonalData(PersonalData());
    worker->setLocalData(localRecord());
    worker->setAstroSettings(settings);
    worker->setParameters(start, typeStep, count, utc);
    outcome.started = creator->start();
    // The QPointer turns null when the creator is deleted, which is how the end of the run is
    // recognised without touching a deleted object.
    if (!EventWait::until([&] { return outcome.received == 1 && creator.isNull(); }, 30000))
        qFatal("the table worker did not deliver its result and end");
    outcome.finishedAfterResult = order.finishedAfterResult();
    return outcome;
}

// The interactive graph's side of a kept-alive graph worker.
class GraphOwner : public QObject
{
    Q_OBJECT
public:
    struct Sample
    {
        QMap<int, EphemerisItem> positions;
        QDateTime dateTime;
        quint64 request = 0;
        QThread *thread = nullptr;
    };

    explicit GraphOwner(const AstroSettings &settings) : m_settings(settings)
    {
        worker = new CalculateEphemerisChart;
        creator = new ThreadCreate(worker);
        // Which thread computed a sample, seen from the worker's own thread before the sample is
        // posted to this one.
        connect(worker, &CalculateEphemerisChart::result, worker, [this] { m_lastThread = QThread::currentThread(); },
                Qt::DirectConnection);
        // This object lives in the thread that created it, so Qt queues the call there and samples
        // needs no lock. The direct connection above was made first and so runs first on each
        // emission: m_lastThread is set by the time this call is posted.
        connect(worker, &CalculateEphemerisChart::result, this,
                [this](QMap<int, EphemerisItem> positions, QDateTime dateTime, quint64 request) {
                    samples.append({positions, dateTime, request, m_lastThread});
                });
    }

    // Sets the inputs anew and returns the number under which the sample will come back. It may be
    // called again before the previous sample has arrived; graphWorkerStaysAlive() depends on
    // that.
    quint64 request(const QDateTime &moment, float utc)
    {
        worker->setLocalData(localRecord());
        worker->setUtc(utc);
        worker->setAstroSettings(m_settings);
        worker->setDateTime(moment);
        return creator->start();
    }

    // The count is the total since construction, not the number of further samples, and starts at
    // 1: waitFor(3) after one earlier sample waits for two more and returns samples.at(2).
    Sample waitFor(int count)
    {
        if (!EventWait::until([&] { return samples.size() >= count; }, 20000))
            qFatal("the graph worker did not deliver");
        return samples.at(count - 1);
    }

    // As the graph does it: stop listening, then end the thread; both objects go.
    void end()
    {
        // Removes just the connection that has this object as receiver. The direct one has the
        // worker as context and stays, and its lambda writes to a member here, so this object has
        // to outlive the worker; the wait below sees to that.
        disconnect(worker, nullptr, this, nullptr);
        // The plain member pointer would not show the deletion, so a QPointer is taken while the
        // worker still exists.
        const QPointer<CalculateEphemerisChart> watchedWorker = worker;
        creator->quitThread();
        if (!EventWait::until([&] { return creator.isNull() && watchedWorker.isNull(); }, 20000))
            qFatal("the graph worker did not end");
    }

    // Dangles after end(): the worker is deleted then and, unlike creator, this pointer is not
    // reset to null.
    CalculateEphemerisChart *worker;
    QPointer<ThreadCreate> creator;
    QList<Sample> samples;

private:
    AstroSettings m_settings;
    // Written on the worker's thread and read on the owner's, hence atomic.
    std::atomic<QThread *> m_lastThread{nullptr};
};

// Keeps the date and time as written and replaces whatever zone or offset the value carries. Noon
// with utc -3 becomes 12:00 at -10800 seconds, which is 15:00 UTC. Quarter-hour offsets are exact
// in a float, so the cast cuts nothing off: 5.75 gives 20700.
QDateTime civilAt(const QDateTime &t, float utc)
{
    return QDateTime(t.date(), t.time(), Qt::OffsetFromUTC, static_cast<int>(utc * 3600.0f));
}

} // namespace

class TestEphemerisWorkers : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        // A failure in initTestCase() makes Qt Test skip the test functions, so a computer without
        // swetest reports this one message instead of many wrong positions.
        QVERIFY2(!QStandardPaths::findExecutable("swetest").isEmpty(), "swetest is needed for the reference positions");
    }

    // Qt Test calls this after each data row, failed ones included, so a zone set by one row does
    // not carry over to the next.
    void cleanup() { TestEnvironment::setComputerZone("UTC"); }

    void tableAgreesWithReference_data()
    {
        QTest::addColumn<QByteArray>("computerZone");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<int>("typeStep");
        QTest::addColumn<int>("count");
        QTest::addColumn<float>("utc");
        // The start as a view hands it over: a date and time without an offset.
        const QDateTime march(QDate(2024, 3, 1), QTime(0, 0));
        const QDateTime october(QDate(2024, 10, 1), QTime(0, 0));
        QTest::newRow("March, computer in Berlin, +1") << QByteArray("Europe/Berlin") << march << 1 << 31 << 1.0f;
        QTest::newRow("March, computer in Berlin, +5:30") << QByteArray("Europe/Berlin") << march << 1 << 31 << 5.5f;
        // Berlin's clock goes back on 27 October 2024, so the rows from the 28th on lie after the
        // change and still have to carry +2.
        QTest::newRow("October, computer in Berlin, +2") << QByteArray("Europe/Berlin") << october << 1 << 31 << 2.0f;
        QTest::newRow("October, computer in Berlin, +1") << QByteArray("Europe/Berlin") << october << 1 << 31 << 1.0f;
        // St John's moves its clock on 10 March 2024, so most of these days fall after the change
        // while the requested offset stays at -3:30.
        QTest::newRow("March, computer in St John's, -3:30")
            << QByteArray("America/St_Johns") << march << 1 << 31 << -3.5f;
        // Row 14 is 31 March 02:00, an hour that Berlin's clock skips. A row computed in local
        // time would be moved there.
        QTest::newRow("hours across Berlin's spring change, +1")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 3, 30), QTime(12, 0)) << 0 << 48 << 1.0f;
        // Row 14 is 27 October 02:00, which Berlin's clock shows twice; the fixed offset makes it
        // one definite instant.
        QTest::newRow("hours across Berlin's autumn change, +2")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 10, 26), QTime(12, 0)) << 0 << 48 << 2.0f;
        // Row 52 is 364 days after the start, 30 December 2024, so the series crosses both of
        // Berlin's changes.
        QTest::newRow("weeks over a year, computer in Berlin, +1")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 1, 1), QTime(0, 0)) << 2 << 53 << 1.0f;
    }
    // Row i is the start's civil date and time plus i steps at the given offset, whatever the
    // computer's zone does meanwhile, and every point there is where swetest puts it.
    void tableAgreesWithReference()
    {
        QFETCH(QByteArray, computerZone);
        QFETCH(QDateTime, start);
        QFETCH(int, typeStep);
        QFETCH(int, count);
        QFETCH(float, utc);
        TestEnvironment::setComputerZone(computerZone);
        const TableRun table = runTable(everyPoint(), start, typeStep, count, utc);
        QCOMPARE(table.tagged, table.started);
        QVERIFY(table.finishedAfterResult);

        const qint64 step = ephemerisStepSeconds(typeStep);
        QCOMPARE(table.dates.size(), count);
        // Counting in UTC, where no clock changes happen, makes addSecs() move the civil date and
        // time by exactly the steps. The spec serves the arithmetic alone; the offset is checked
        // separately below.
        const QDateTime civilStart(start.date(), start.time(), Qt::UTC);
        for (int row = 0; row < count; ++row) {
            const QDateTime civil = civilStart.addSecs(row * step);
            const QDateTime date = table.dates.at(row);
            QCOMPARE(date.date(), civil.date());
            QCOMPARE(date.time(), civil.time());
            QCOMPARE(date.offsetFromUtc(), static_cast<int>(utc * 3600.0f));
        }

        // swetest gets the same first instant in UTC: 1 March 2024 00:00 at +5:30 is 29 February
        // 18:30 UTC.
        const QList<SwetestReference::Moment> reference =
            SwetestReference::series(civilAt(start, utc).toUTC(), count, step);
        QCOMPARE(table.list.size(), everyId.size());
        for (int p = 0; p < everyId.size(); ++p) {
            const EphemerisList &series = table.list.at(p);
            QCOMPARE(series.id, everyId.at(p));
            QCOMPARE(series.items.size(), count);
            for (int row = 0; row < count; ++row) {
                // Confirms that both sides mean the same instant, so that a difference in
                // longitude below is a difference in the calculation.
                QCOMPARE(table.dates.at(row).toUTC(), reference.at(row).ut);
                const EphemerisItem &item = series.items.at(row);
                const double expected = reference.at(row).point(series.id).x();
                QVERIFY2(angleDifference(item.longitude, expected) < tolerance,
                         qPrintable(QStringLiteral("point %1, row %2: %3, swetest %4")
                                        .arg(series.id).arg(row).arg(item.longitude, 0, 'f', 7).arg(expected, 0, 'f', 7)));
                // Signs count from 0 in steps of 30 degrees: longitude 95.5 has to give sign 3 and
                // degree 5.5.
                QCOMPARE(item.sign, int(item.longitude / 30.0));
                QVERIFY(std::fabs(item.degree - (item.longitude - 30.0 * item.sign)) < 1e-9);
            }
        }
    }

    void tableWithoutRows_data()
    {
        QTest::addColumn<int>("typeStep");
        QTest::addColumn<int>("count");
        QTest::newRow("count 0") << 1 << 0;
        QTest::newRow("step kind 6") << 6 << 31;
        QTest::newRow("step kind -1") << -1 << 31;
    }
    // A count of zero or an unknown step kind still produces one result, otherwise runTable()
    // would abort. It holds one series per enabled point, each without items.
    void tableWithoutRows()
    {
        QFETCH(int, typeStep);
        QFETCH(int, count);
        const TableRun table = runTable(everyPoint(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)), typeStep, count, 1.0f);
        QVERIFY(table.finishedAfterResult);
        QVERIFY(table.dates.isEmpty());
        QCOMPARE(table.list.size(), everyId.size());
        for (const EphemerisList &series : table.list)
            QVERIFY(series.items.isEmpty());
    }

    void noPointEnabled()
    {
        const TableRun table = runTable(noPoint(), QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 1, 31, 1.0f);
        QVERIFY(table.list.isEmpty());
        // With no point enabled the graph worker still answers the request, with an empty map.
        GraphOwner graph(noPoint());
        graph.request(QDateTime(QDate(2024, 3, 1), QTime(0, 0)), 1.0f);
        QVERIFY(graph.waitFor(1).positions.isEmpty());
        graph.end();
    }

    void graphSampleAtGivenOffset_data()
    {
        QTest::addColumn<QByteArray>("computerZone");
        QTest::addColumn<QDateTime>("moment");
        QTest::addColumn<float>("utc");
        // Noon at -3 is 15:00 UTC; read on Berlin's summer clock it would be 10:00 UTC.
        QTest::newRow("summer noon, computer in Berlin, -3")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 7, 1), QTime(12, 0)) << -3.0f;
        // Given as UTC because 02:30 does not exist in Berlin on that day, so a local QDateTime
        // could not hold it. Read at +1 it means 01:30 UTC.
        QTest::newRow("Berlin's lost hour, +1")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 3, 31), QTime(2, 30), Qt::UTC) << 1.0f;
        QTest::newRow("Berlin's doubled hour, +2")
            << QByteArray("Europe/Berlin") << QDateTime(QDate(2024, 10, 27), QTime(2, 30), Qt::UTC) << 2.0f;
        // The value's own offset of -10 hours has to be ignored: 18:00 at +5:45 is 12:15 UTC,
        // whereas its own offset would give 04:00 UTC on the next day.
        QTest::newRow("moment with another offset, computer in Kolkata, +5:45")
            << QByteArray("Asia/Kolkata") << QDateTime(QDate(2024, 1, 15), QTime(18, 0), Qt::OffsetFromUTC, -36000)
            << 5.75f;
    }
    // The graph's sample is the civil moment read at the graph's offset, as the table reads its
    // rows: both agree with swetest and with each other.
    void graphSampleAtGivenOffset()
    {
        QFETCH(QByteArray, computerZone);
        QFETCH(QDateTime, moment);
        QFETCH(float, utc);
        TestEnvironment::setComputerZone(computerZone);

        GraphOwner graph(everyPoint());
        const quint64 started = graph.request(moment, utc);
        const GraphOwner::Sample sample = graph.waitFor(1);
        // Ended before the checks, because a failing QCOMPARE returns from the function at once
        // and would leave the worker running.
        graph.end();
        QCOMPARE(sample.request, started);
        // QDateTime equality compares instants, so this holds when the moment comes back as it was
        // handed over, not re-read at the graph's offset.
        QCOMPARE(sample.dateTime, moment);
        QCOMPARE(sample.positions.keys(), (QList<int>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 24}));

        const SwetestReference::Moment reference = SwetestReference::series(civilAt(moment, utc).toUTC(), 1, 1).first();
        const TableRun table = runTable(everyPoint(), moment, 0, 1, utc);
        for (int p = 0; p < everyId.size(); ++p) {
            const int id = everyId.at(p);
            const double longitude = sample.positions.value(id).longitude;
            QVERIFY2(angleDifference(longitude, reference.point(id).x()) < tolerance, qPrintable(QString::number(id)));
            // QCOMPARE on doubles allows about one part in 10^12, far stricter than the tolerance
            // against swetest: table and graph have to agree as computed.
            QCOMPARE(longitude, table.list.at(p).items.first().longitude);
        }
    }

    // The worker stays on its thread between moments; moments handed over back to back are
    // computed in order, each with its own inputs.
    void graphWorkerStaysAlive()
    {
        GraphOwner graph(everyPoint());
        const QDateTime first(QDate(2024, 5, 1), QTime(0, 0));
        const quint64 firstRequest = graph.request(first, 0.0f);
        graph.waitFor(1);
        // Unlike a table run, the creator is still there after the result, because the thread
        // waits for more moments.
        QVERIFY(!graph.creator.isNull());

        // No events are processed between these two calls, so the third request's inputs are set
        // before the second sample can have been received.
        const quint64 second = graph.request(first.addDays(1), 0.0f);
        const quint64 third = graph.request(first.addDays(2), 3.0f);
        graph.waitFor(3);
        QCOMPARE(graph.samples.size(), 3);
        QCOMPARE(graph.samples.at(1).request, second);
        QCOMPARE(graph.samples.at(2).request, third);
        QVERIFY(firstRequest < second && second < third);
        QCOMPARE(graph.samples.at(2).dateTime, first.addDays(2));
        QVERIFY(graph.samples.at(0).thread != QThread::currentThread());
        QCOMPARE(graph.samples.at(1).thread, graph.samples.at(0).thread);
        QCOMPARE(graph.samples.at(2).thread, graph.samples.at(0).thread);

        // The Moon's daily motion between the first two samples; three hours earlier for the third.
        const auto moon = [&graph](int i) { return graph.samples.at(i).positions.value(1).longitude; };
        // std::remainder() gives a value from -180 to 180, so a Moon passing from 355 to 8 degrees
        // counts as +13, not -347.
        const double day = std::remainder(moon(1) - moon(0), 360.0);
        QVERIFY(day > 11.0 && day < 16.0);
        // The third moment is 3 May 00:00 at +3, or 2 May 21:00 UTC: 21 hours after the second
        // sample. At about 13 degrees a day the missing three hours are some 1.6 degrees; the
        // bounds leave room for the Moon's changing speed.
        const double threeHoursEarlier = std::remainder(moon(2) - moon(1), 360.0) - day;
        QVERIFY(threeHoursEarlier < -1.3 && threeHoursEarlier > -2.1);
        graph.end();
    }

    // Hundreds of runs of each worker leave no open files, threads or uses of the calculation mutex.
    void repeatedRunsLeaveNothingBehind()
    {
        const QDateTime month(QDate(2024, 3, 1), QTime(0, 0));
        // One run before the snapshot, so that what a table run loads for good is already in the
        // counts.
        runTable(AstroSettings(), month, 1, 31, 1.0f);
        const ProcessResources::Snapshot before = ProcessResources::now();
        for (int i = 0; i < 500; ++i)
            runTable(AstroSettings(), month, 1, 31, 1.0f);
        for (int i = 0; i < 500; ++i) {
            // The braces matter: with parentheses this line would declare a function instead of an
            // object.
            GraphOwner graph{AstroSettings()};
            graph.request(month.addDays(i % 31), 1.0f);
            // The second request reuses the thread, so each round covers a kept-alive worker and
            // not just a single calculation.
            graph.request(month.addDays(i % 31 + 1), 1.0f);
            graph.waitFor(2);
            graph.end();
        }
        QCOMPARE(ProcessResources::openFileCount(), before.openFiles);
        QCOMPARE(CalculationMutexHolder::uses(), before.calculationMutexUses);
        // At most: a thread of an earlier run may still have been on its way out when counted.
        QTRY_VERIFY(ProcessResources::threadCount() <= before.threads);
    }
};

// Provides a QCoreApplication without a GUI, which is enough for the event loop that delivers the
// queued results.
QTEST_GUILESS_MAIN(TestEphemerisWorkers)
#include "tst_ephemerisworkers.moc"
