#include "ThreadCreate.h"

#include "CalculateCommon.h"
#include "Calculation.h"
#include "ThreadsAfterFirstFrame.h"

#include <QPointer>
#include <QSet>
#include <QThread>

#include <atomic>

namespace {
std::atomic<quint64> lastRequest{0};

// Every ThreadCreate alive; created and deleted on the GUI thread only.
QSet<ThreadCreate *> &living()
{
    static QSet<ThreadCreate *> all;
    return all;
}

// The worker's thread: an event loop, and at its end the release of the files the ephemeris
// library opened for this thread, while it still can: once the thread is gone, nobody can.
class WorkerThread : public QThread
{
protected:
    void run() override
    {
        exec();
        Calculation::closeThreadFiles();
    }
};
} // namespace

ThreadCreate::ThreadCreate(CalculateCommon *worker, QObject *parent)
    : QObject(parent), m_worker(worker), m_thread(new WorkerThread), m_results(new QObject(this))
{
    m_results->setObjectName(QStringLiteral("workerResults"));
    m_worker->moveToThread(m_thread);
    connect(this, &ThreadCreate::startThread, m_worker, &CalculateCommon::start);
    // quit() is thread-safe: the thread ends as soon as the run is done, not when the GUI
    // thread gets round to it.
    connect(m_worker, &CalculateCommon::finished, m_thread, &QThread::quit, Qt::DirectConnection);
    connect(m_thread, &QThread::finished, this, &ThreadCreate::deleteLater);
    // A parent announces its end before it takes down its connections and deletes its
    // children: the worker must be gone by then, or its results may be sent while the
    // connections to the parent are being removed (Qt then loses track of the connection's
    // slot object, and the emission races the parent's end).
    if (parent)
        connect(parent, &QObject::destroyed, this, &ThreadCreate::endWorker, Qt::DirectConnection);
    living().insert(this);
    // While the window makes its first frame the thread is not started yet; the starts asked
    // of the worker meanwhile wait in its thread's queue and run once it is.
    ThreadsAfterFirstFrame::runWhenFree([self = QPointer<ThreadCreate>(this)] {
        if (self)
            self->runThread();
    });
}

void ThreadCreate::runThread()
{
    m_thread->start(QThread::InheritPriority);
    // A quit asked before the thread ran: a thread's start forgets it.
    if (m_quitAsked)
        quitThread();
}

ThreadCreate::~ThreadCreate()
{
    // Deleted by a parent while the worker may still run: the thread ends after the current
    // calculation returns.
    living().remove(this);
    endWorker();
    delete m_thread;
}

void ThreadCreate::endWorker()
{
    // Its end must not schedule a second deletion of this object.
    disconnect(m_thread, nullptr, this, nullptr);
    m_thread->exit(0);
    m_thread->wait();
    delete m_worker;
    m_worker = nullptr;
}

quint64 ThreadCreate::start()
{
    const quint64 request = ++lastRequest;
    emit startThread(request);
    return request;
}

void ThreadCreate::quitThread()
{
    m_quitAsked = true;
    // A worker that computes a long run looks at this between its parts.
    m_thread->requestInterruption();
    m_thread->quit();
}

void ThreadCreate::stopAll()
{
    const QSet<ThreadCreate *> all = living();
    for (ThreadCreate *creator : all)
        creator->m_thread->exit(0);
    for (ThreadCreate *creator : all) {
        if (creator->parent())
            creator->m_thread->wait(); // deleted with its parent later, which then waits no more
        else
            delete creator;
    }
}
