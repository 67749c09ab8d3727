/*
 * Reads this process's open files, threads, memory and read bytes from the Linux /proc tree.
 * Nothing is cached, so a call tells the state at that moment, and now() gathers three of the
 * counts for a before and after comparison.
 */
#include "ProcessResources.h"

#include "CalculationMutexHolder.h"

#include <QDir>
#include <QFile>

int ProcessResources::openFileCount()
{
    // QDir::System is needed because descriptors of pipes and sockets are links to no real path,
    // which QDir otherwise leaves out.
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

namespace {
// The number after a "Name:" line of /proc/self/status (without a unit); -1 when there is none.
qint64 statusField(const QByteArray &name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    // The colon keeps a longer field name with the same start from matching. "VmRSS:   1234 kB" is
    // cut and trimmed to "1234 kB", and its first word gives 1234.
    for (const QByteArray &line : lines)
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed().split(' ').first().toLongLong();
    return -1;
}
} // namespace

int ProcessResources::threadCount()
{
    return int(statusField("Threads"));
}

qint64 ProcessResources::residentKb()
{
    return statusField("VmRSS");
}

qint64 ProcessResources::peakResidentKb()
{
    return statusField("VmHWM");
}

bool ProcessResources::resetPeakResident()
{
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}

qint64 ProcessResources::bytesReadByThisThread()
{
    QFile io(QStringLiteral("/proc/thread-self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : io.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    return -1;
}

ProcessResources::Snapshot ProcessResources::now()
{
    return {openFileCount(), threadCount(), CalculationMutexHolder::uses()};
}
