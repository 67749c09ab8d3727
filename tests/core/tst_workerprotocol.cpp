#include "CalculateCommon.h"
#include "Calculation.h"
#include "CalculationMutexHolder.h"
#include "LibraryFiles.h"
#include "ProcessResources.h"
#include "RequestTracker.h"
#include "TestEnvironment.h"
#include "ThreadCreate.h"
#include "ThreadsAfterFirstFrame.h"

#include <QPointer>
#include <QSemaphore>
#include <QThread>
#include <QTest>

#include <algorithm>
#include <atomic>
#include <thread>

namespace {
bool moonFileOpenOnThisThread()
{
    return LibraryFiles::openOnThisThread(LibraryFiles::moonSlot);
}

// Holds runs until the test lets them go, and tells the test when a run has reached it.
struct Gate
{
    QSemaphore reached;
    QSemaphore open;
    bool waitReached() { return reached.tryAcquire(1, 5000); }
};

// Reports the inputs it computed with. Its run can be held at a gate so that the tests decide
// which request finishes first; with moon set it asks the ephemeris library for the Moon.
class ProbeWorker : public CalculateCommon
{
    Q_OBJECT
public:
    explicit ProbeWorker(bool emitFinished, Gate *gate = nullptr, bool moon = false)
        : CalculateCommon(emitFinished), m_gate(gate), m_moon(moon)
    {
    }

    static std::atomic<int> completedRuns;
    static std::atomic<int> runsOffGuiThread;
    static std::atomic<int> runsWithMoonFileOpen;

signals:
    void result(QString inputs, quint64 request);

protected:
    void calculate() override
    {
        if (m_gate) {
            m_gate->reached.release();
            m_gate->open.acquire();
        }
        if (QThread::currentThread() == thread() && thread() != QCoreApplication::instance()->thread())
            ++runsOffGuiThread;
        if (m_moon) {
            calculation->setPersonalData(personal);
            calculation->planet(1, false);
            if (moonFileOpenOnThisThread())
                ++runsWithMoonFileOpen;
        }
        const QString inputs = QStringList{personal.name, local.name, partner.name,
                                           settings.moon ? "moon" : "no moon"}.join('/');
        emit result(inputs, requestNumber());
        ++completedRuns;
    }

private:
    Gate *m_gate;
    const bool m_moon;
};

std::atomic<int> ProbeWorker::completedRuns{0};
std::atomic<int> ProbeWorker::runsOffGuiThread{0};
std::atomic<int> ProbeWorker::runsWithMoonFileOpen{0};

// A requester as the views are: keeps the newest result, logs everything that reaches it.
class Requester : public QObject
{
    Q_OBJECT
public:
    explicit Requester(QStringList *log) : m_log(log) {}
    QString kept;
    bool onGuiThread = true;

public slots:
    void result(QString inputs, quint64 request)
    {
        onGuiThread = onGuiThread && QThread::currentThread() == QCoreApplication::instance()->thread();
        m_log->append(inputs);
        if (m_tracker.accept(request))
            kept = inputs;
    }

private:
    QStringList *m_log;
    RequestTracker m_tracker;
};

PersonalData named(const QString &name)
{
    PersonalData data;
    data.name = name;
    return data;
}

struct Request
{
    QPointer<ProbeWorker> worker;
    QPointer<ThreadCreate> creator;
    QPointer<QThread> thread;
};

Request request(Requester *requester, Gate *gate = nullptr, QObject *parent = nullptr,
                bool emitFinished = true, bool moon = false)
{
    auto *worker = new ProbeWorker(emitFinished, gate, moon);
    auto *creator = new ThreadCreate(worker, parent);
    creator->deliver(&ProbeWorker::result, requester, &Requester::result);
    return {worker, creator, worker->thread()};
}

bool allGone(const Request &r)
{
    return r.worker.isNull() && r.creator.isNull() && r.thread.isNull();
}
} // namespace

class TestWorkerProtocol : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        TestEnvironment::requireIsolatedHome();
        TestEnvironment::setComputerZone("UTC");
    }

    void requestRunsOnItsThreadAndCleansUp()
    {
        const int usesBefore = CalculationMutexHolder::uses();
        const int offGuiBefore = ProbeWorker::runsOffGuiThread;
        QStringList log;
        Requester requester(&log);
        const Request r = request(&requester);
        QVERIFY(r.thread->isRunning());
        QCOMPARE(CalculationMutexHolder::uses(), usesBefore + 1);

        AstroSettings settings;
        settings.moon = false;
        r.worker->setAstroSettings(settings);
        r.worker->setPersonalData(named("Anna"));
        r.worker->setLocalData(named("Here"));
        r.worker->setPartnerData(named("Ben"));
        const quint64 number = r.creator->start();

        QTRY_COMPARE(log, QStringList{"Anna/Here/Ben/no moon"});
        QCOMPARE(requester.kept, QString("Anna/Here/Ben/no moon"));
        QVERIFY(requester.onGuiThread);
        QCOMPARE(ProbeWorker::runsOffGuiThread.load(), offGuiBefore + 1);
        QVERIFY(number > 0);
        QTRY_VERIFY(allGone(r));
        QCOMPARE(CalculationMutexHolder::uses(), usesBefore);
    }

    void requestNumbersGrow()
    {
        QStringList log;
        Requester requester(&log);
        const Request first = request(&requester);
        const Request second = request(&requester);
        const quint64 a = first.creator->start();
        const quint64 b = second.creator->start();
        QVERIFY(b > a);
        QTRY_VERIFY(allGone(first) && allGone(second));
    }

    // The older request finishes last; its result must not replace the newer one.
    void staleResultIsDropped()
    {
        QStringList log;
        Requester requester(&log);
        Gate olderGate;
        const Request older = request(&requester, &olderGate);
        const Request newer = request(&requester);
        older.worker->setPersonalData(named("older"));
        newer.worker->setPersonalData(named("newer"));
        older.creator->start();
        newer.creator->start();

        QTRY_COMPARE(log.size(), 1);
        QCOMPARE(requester.kept, QString("newer/User/User/moon"));
        olderGate.open.release();
        QTRY_COMPARE(log.size(), 2);
        QCOMPARE(log.last(), QString("older/User/User/moon"));
        QCOMPARE(requester.kept, QString("newer/User/User/moon"));
        QTRY_VERIFY(allGone(older) && allGone(newer));
    }

    // New inputs are given while the previous run is still busy; each start must compute with
    // the inputs set just before it, and the worker stays until its owner ends it.
    void keptAliveWorkerTakesQueuedInputs()
    {
        QStringList log;
        Requester requester(&log);
        Gate gate;
        const Request r = request(&requester, &gate, nullptr, false);
        for (const char *name : {"first", "second", "third"}) {
            r.worker->setPersonalData(named(name));
            r.creator->start();
        }
        QVERIFY(gate.waitReached());
        gate.open.release(3);
        QTRY_COMPARE(log, (QStringList{"first/User/User/moon", "second/User/User/moon", "third/User/User/moon"}));
        QCOMPARE(requester.kept, log.last());

        r.worker->setPersonalData(named("fourth"));
        r.creator->start();
        gate.open.release();
        QTRY_COMPARE(log.size(), 4);
        QCOMPARE(log.last(), QString("fourth/User/User/moon"));
        QVERIFY(!r.creator.isNull());

        r.creator->quitThread();
        QTRY_VERIFY(allGone(r));
    }

    // Workers made while the window builds its first frame: nothing runs until the hold ends,
    // then every start asked meanwhile runs with its inputs, in order; a worker quit meanwhile
    // still ends and goes; with the hold over, threads start at once again.
    void threadsHeldUntilTheFirstFrame()
    {
        QStringList log;
        Requester requester(&log);
        QStringList order;
        ThreadsAfterFirstFrame::hold();
        ThreadsAfterFirstFrame::runWhenFree([&order] { order << "first"; });
        const Request held = request(&requester, nullptr, nullptr, false);
        const Request quit = request(&requester);
        ThreadsAfterFirstFrame::runWhenFree([&order] { order << "second"; });
        for (const char *name : {"one", "two"}) {
            held.worker->setPersonalData(named(name));
            held.creator->start();
        }
        quit.creator->start();
        quit.creator->quitThread();
        QTest::qWait(100);
        QVERIFY(!held.thread->isRunning());
        QVERIFY(log.isEmpty());
        QVERIFY(order.isEmpty());

        ThreadsAfterFirstFrame::release();
        QCOMPARE(order, (QStringList{"first", "second"}));
        QTRY_COMPARE(log, (QStringList{"one/User/User/moon", "two/User/User/moon"}));
        QTRY_VERIFY(allGone(quit));
        QVERIFY(held.thread->isRunning());
        held.creator->quitThread();
        QTRY_VERIFY(allGone(held));

        ThreadsAfterFirstFrame::runWhenFree([&order] { order << "after"; });
        QCOMPARE(order.last(), QString("after"));
        const Request later = request(&requester);
        QVERIFY(later.thread->isRunning());
        later.creator->start();
        QTRY_VERIFY(allGone(later));
    }

    void destroyedParentWaitsForTheRun()
    {
        QStringList log;
        auto *view = new Requester(&log);
        Gate gate;
        const Request r = request(view, &gate, view);
        r.creator->start();
        QVERIFY(gate.waitReached());
        const int completedBefore = ProbeWorker::completedRuns;
        std::thread opener([&gate] {
            QThread::msleep(50);
            gate.open.release();
        });
        delete view;
        // The destructor returned only after the run it waited for, and left nothing behind.
        QCOMPARE(ProbeWorker::completedRuns.load(), completedBefore + 1);
        QVERIFY(allGone(r));
        opener.join();
        QCoreApplication::processEvents();
        QVERIFY(log.isEmpty());
    }

    // A view deleted while its worker emits results, again and again, with the worker a child of
    // the view or on its own: no emission may race the removal of the view's connections (under
    // the address checker such a race leaves the connection's slot object behind at exit).
    void viewDeletedWhileItsWorkerEmits_data()
    {
        QTest::addColumn<bool>("childOfView");
        QTest::newRow("child of the view") << true;
        QTest::newRow("on its own") << false;
    }

    void viewDeletedWhileItsWorkerEmits()
    {
        QFETCH(bool, childOfView);
        QList<Request> onTheirOwn;
        for (int round = 0; round < 200; ++round) {
            QStringList log;
            auto *view = new Requester(&log);
            const Request r = request(view, nullptr, childOfView ? view : nullptr, false);
            for (int i = 0; i < 20; ++i)
                r.creator->start();
            QThread::usleep(round % 7 * 20);
            delete view;
            if (childOfView) {
                QVERIFY(allGone(r));
            } else {
                r.creator->quitThread();
                onTheirOwn.append(r);
            }
        }
        QTRY_VERIFY(std::all_of(onTheirOwn.cbegin(), onTheirOwn.cend(), allGone));
    }

    void destroyedRequesterWithoutParentDoesNotBlock()
    {
        QStringList log;
        auto *requester = new Requester(&log);
        Gate gate;
        const Request r = request(requester, &gate);
        r.creator->start();
        QVERIFY(gate.waitReached());
        const int completedBefore = ProbeWorker::completedRuns;
        delete requester; // returns while the run is still held at its gate
        QCOMPARE(ProbeWorker::completedRuns.load(), completedBefore);
        QVERIFY(!r.worker.isNull());
        gate.open.release();
        QTRY_VERIFY(allGone(r));
        QVERIFY(log.isEmpty());
    }

    // At quit every worker thread is ended and joined, a run in progress awaited, before the
    // program frees what the runs read; nothing of them is left.
    void stopAllJoinsEveryWorker()
    {
        QStringList log;
        Requester requester(&log);
        Gate gate;
        const Request running = request(&requester, &gate);
        const Request idle = request(&requester, nullptr, nullptr, false);
        running.creator->start();
        QVERIFY(gate.waitReached());
        const int completedBefore = ProbeWorker::completedRuns;
        std::thread opener([&gate] {
            QThread::msleep(50);
            gate.open.release();
        });
        ThreadCreate::stopAll();
        QCOMPARE(ProbeWorker::completedRuns.load(), completedBefore + 1);
        // Gone at once: no event loop runs any more to delete them later.
        QVERIFY(allGone(running));
        QVERIFY(allGone(idle));
        opener.join();
    }

    // The ephemeris library keeps its open files per thread; each run's thread closes its own.
    void threadsCloseTheirLibraryFiles()
    {
        const int filesBefore = ProcessResources::openFileCount();
        QStringList log;
        Requester requester(&log);
        const int openBefore = ProbeWorker::runsWithMoonFileOpen;
        QList<Request> runs;
        std::atomic<int> closedAtEnd{0};
        for (int i = 0; i < 20; ++i) {
            runs << request(&requester, nullptr, nullptr, true, true);
            // Runs on the worker's thread after its event loop and clean-up are done.
            QObject::connect(runs.last().thread, &QThread::finished, runs.last().thread, [&closedAtEnd] {
                if (!moonFileOpenOnThisThread())
                    ++closedAtEnd;
            }, Qt::DirectConnection);
        }
        for (const Request &r : qAsConst(runs)) {
            r.worker->setPersonalData(named("moon"));
            r.creator->start();
        }
        QTRY_VERIFY(std::all_of(runs.cbegin(), runs.cend(), allGone));
        QCOMPARE(log.size(), 20);
        QCOMPARE(ProbeWorker::runsWithMoonFileOpen.load(), openBefore + 20);
        QCOMPARE(closedAtEnd.load(), 20);
        QCOMPARE(ProcessResources::openFileCount(), filesBefore);
    }
};

QTEST_GUILESS_MAIN(TestWorkerProtocol)
#include "tst_workerprotocol.moc"
