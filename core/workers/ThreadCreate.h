#pragma once

#include <QObject>
#include <QPointer>

class CalculateCommon;
class QThread;

// Runs one worker on a thread of its own and owns both. The thread runs from construction
// on (from the window's first frame on, if made before it: see ThreadsAfterFirstFrame); when it ends (a worker made with emitFinished true ends it after its run, a kept-alive
// worker when quitThread is called) the ThreadCreate deletes itself, the thread and the worker.
// Given a parent, it is deleted with the parent instead: as the parent's end begins, the worker
// is ended (after its running calculation returns) and deleted, and the result of that run
// reaches nobody.
// At quit, stopAll() ends and joins every worker thread still there, so that none outlives the
// data the program frees on its way out. GUI thread only.
class ThreadCreate : public QObject
{
    Q_OBJECT
public:
    // The worker must have no parent; it is moved to the new thread.
    explicit ThreadCreate(CalculateCommon *worker, QObject *parent = nullptr);
    ~ThreadCreate() override;

    // Starts one calculation with the inputs set so far and returns its request number.
    // Numbers grow with every start in the process, so the highest number a requester
    // holds is its newest request.
    quint64 start();
    // Ends the thread after the calculation in progress; starts not yet begun are dropped.
    // This is how a kept-alive worker is ended.
    void quitThread();
    // Hands each emission of the worker's signal to the requester's slot on the GUI thread, for
    // as long as the requester lives; once it is gone, results reach nobody. The connection's
    // receiver is a child of this object, which no worker emission outlives (named "workerResults":
    // the worker's results arrive there as the GUI thread's events), so the requester may be deleted
    // while its worker emits: Qt 5.15 loses the slot object of a connection whose receiver is
    // deleted during a queued emission.
    template <typename Signal, typename Requester, typename Slot>
    void deliver(Signal signal, Requester *requester, Slot slot)
    {
        using Sender = typename QtPrivate::FunctionPointer<Signal>::Object;
        QPointer<Requester> alive(requester);
        connect(static_cast<Sender *>(m_worker), signal, m_results, [this, alive, slot](const auto &...values) {
            if (m_delivering && alive)
                (alive.data()->*slot)(values...);
        });
    }
    // From now on nothing the worker sends is delivered (a requester that abandons a run).
    void stopDelivering() { m_delivering = false; }
    // The worker it runs (living on the worker thread).
    CalculateCommon *worker() const { return m_worker; }

    // Ends every worker thread of the process after its calculation in progress, waits for each,
    // and deletes the ones without a parent (their own deletion needs an event loop that no
    // longer runs). Called once the event loop has returned; starts not yet begun are dropped.
    static void stopAll();

signals:
    void startThread(quint64 request);

private:
    // Ends the thread after the calculation in progress, waits for it and deletes the worker.
    void endWorker();
    // Starts the thread, and ends it again at once if it was quit before.
    void runThread();

    CalculateCommon *m_worker;
    QThread *m_thread;
    QObject *m_results;
    bool m_delivering = true;
    bool m_quitAsked = false;
};
