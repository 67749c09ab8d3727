/*
 * Hands one or two files to a worker on a thread of its own, whose answer goes to handleResults().
 * The worker's finished signal ends the thread and has worker, thread and control deleted.
 */
#include "DecryptControl.h"

#include "DecryptThread.h"

#include <QThread>

DecryptControl::DecryptControl(const QString &firstFile, const QString &secondFile, QObject *parent)
    : QObject(parent), firstFile(firstFile), secondFile(secondFile)
{
}

void DecryptControl::start()
{
    QStringList files{firstFile};
    if (!secondFile.isEmpty())
        files.append(secondFile);
    qRegisterMetaType<QStringList>("QStringList");

    // Without a parent, since moveToThread() refuses an object that has one.
    auto *worker = new DecryptThread(files);
    auto *thread = new QThread;
    worker->moveToThread(thread);
    connect(worker, &DecryptThread::resultReady, this, &DecryptControl::handleResults);
    connect(thread, &QThread::started, worker, &DecryptThread::descriptListFiles);
    connect(worker, &DecryptThread::finished, thread, &QThread::quit);
    connect(worker, &DecryptThread::finished, worker, &QObject::deleteLater);
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    // The control goes too, so it must be made with new.
    connect(worker, &DecryptThread::finished, this, &QObject::deleteLater);
    thread->start(QThread::InheritPriority);
}
