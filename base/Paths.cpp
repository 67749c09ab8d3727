/*
 * Asks Qt for the program's folders and keeps a last-used path per file kind in the application
 * settings. Reading and storing share lastPathKey(), so both use the same settings entry.
 */
#include "Paths.h"

#include "AppSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
// An empty key marks a kind that is not remembered: lastPath() then gives the documents folder and
// setLastPath() stores nothing.
QString lastPathKey(int kind)
{
    return kind == 0 ? QStringLiteral("Image") : QString();
}
} // namespace

QString dataLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

QString documentsLocation()
{
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
}

QString resourceDir()
{
    // Benchmarks and tools may compute before (or without) an application object.
    const QString programFolder = QCoreApplication::instance()
        ? QCoreApplication::applicationDirPath()
        : QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath().section('/', 0, -2);
    // Without an application object, a binary at /opt/x/prog gives /opt/x here, hence /opt/x/res/.
    return programFolder + QStringLiteral("/res/");
}

QString lastPath(int kind)
{
    const QString key = lastPathKey(kind);
    QString path;
    if (!key.isEmpty()) {
        auto settings = constructAppSettings();
        path = settings->value(QStringLiteral("paths/") + key).toString();
    }
    return path.isEmpty() ? documentsLocation() : path;
}

void setLastPath(const QString &file, int kind)
{
    const QString key = lastPathKey(kind);
    if (key.isEmpty())
        return;
    auto settings = constructAppSettings();
    // Stored absolute, since a relative name would depend on the working folder of a later run.
    settings->setValue(QStringLiteral("paths/") + key, QFileInfo(file).absoluteFilePath());
}
