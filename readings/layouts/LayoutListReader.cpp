/*
 * A request starts a worker thread, which queues its results back to this object; readDone then
 * ends the thread and either emits them or starts over.
 */
#include "LayoutListReader.h"

#include "LayoutFiles.h"

#include <QThread>

LayoutListReader::LayoutListReader(QObject *parent) : QObject(parent)
{
}

LayoutListReader::~LayoutListReader()
{
    // The thread hands its result over as an event to this object, which goes with it.
    if (running)
        running->wait();
}

void LayoutListReader::read()
{
    // Stays set until readDone has run, even if the thread's work is finished; several requests in
    // that time lead to one further read.
    if (running) {
        readAgain = true;
        return;
    }
    startRead();
}

void LayoutListReader::startRead()
{
    readAgain = false;
    running.reset(QThread::create([this] {
        QList<LayoutSetting> layouts;
        QStringList damagedMessages;
        const QStringList problems = LayoutFiles::readLayoutFiles(layouts, &damagedMessages);
        QMetaObject::invokeMethod(
            this, [this, layouts, problems, damagedMessages] { readDone(layouts, problems, damagedMessages); },
            Qt::QueuedConnection);
    }));
    running->start();
}

void LayoutListReader::readDone(const QList<LayoutSetting> &layouts, const QStringList &problems,
                                const QStringList &damagedMessages)
{
    // The queued call can arrive before the thread has quite ended, and a QThread must not be
    // destroyed while it runs.
    running->wait();
    running.reset();
    if (readAgain) {
        damageOfDroppedReads += damagedMessages;
        startRead();
        return;
    }
    const QStringList toTell = damageOfDroppedReads + damagedMessages;
    damageOfDroppedReads.clear();
    emit layoutsRead(layouts, problems, toTell);
}
