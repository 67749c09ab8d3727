#include "DecryptControl.h"

#include "DecryptThread.h"

#include <QCoreApplication>
#include <QMutex>
#include <QSet>
#include <QThread>

namespace {

QMutex runningLock;
QSet<QThread *> running;

// At the end of the application (its post routines run before the process's statics go). With
// no event loop left, the queued quit of a finished decoding never arrives and nothing deletes a
// finished thread: each thread still in the set is alive, and is told to end once its decoding
// is done.
void waitForRunning()
{
    QSet<QThread *> left;
    {
        QMutexLocker lock(&runningLock);
        left = running;
    }
    for (QThread *thread : qAsConst(left)) {
        thread->quit();
        thread->wait();
    }
}

} // namespace

DecryptControl::DecryptControl(const QString &firstFile, const QString &secondFile,
                               const std::function<QStringList(const QStringList &)> &missingSections, QObject *parent)
    : QObject(parent), firstFile(firstFile), secondFile(secondFile), missingSections(missingSections)
{
}

void DecryptControl::start()
{
    QStringList files{firstFile};
    if (!secondFile.isEmpty())
        files.append(secondFile);
    qRegisterMetaType<QStringList>("QStringList");

    auto *worker = new DecryptThread(files, missingSections);
    auto *thread = new QThread;
    worker->moveToThread(thread);
    connect(worker, &DecryptThread::resultReady, this, &DecryptControl::handleResults);
    connect(thread, &QThread::started, worker, &DecryptThread::descriptListFiles);
    connect(worker, &DecryptThread::finished, thread, &QThread::quit);
    connect(worker, &DecryptThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    connect(worker, &DecryptThread::finished, this, &QObject::deleteLater);
    static const bool waitsAtEnd = [] {
        qAddPostRoutine(waitForRunning);
        return true;
    }();
    Q_UNUSED(waitsAtEnd)
    {
        QMutexLocker lock(&runningLock);
        running.insert(thread);
    }
    // Sent from the thread itself as it ends, before its deletion can be queued.
    connect(
        thread, &QThread::finished, thread,
        [thread] {
            QMutexLocker lock(&runningLock);
            running.remove(thread);
        },
        Qt::DirectConnection);
    thread->start(QThread::InheritPriority);
}
