#include "ProcessResources.h"

#include "CalculationMutexHolder.h"

#include <QDir>
#include <QFile>

int ProcessResources::openFileCount()
{
    return QDir(QStringLiteral("/proc/self/fd")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).size();
}

int ProcessResources::threadCount()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    const QList<QByteArray> lines = status.readAll().split('\n');
    for (const QByteArray &line : lines)
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    return -1;
}

ProcessResources::Snapshot ProcessResources::now()
{
    return {openFileCount(), threadCount(), CalculationMutexHolder::uses()};
}
