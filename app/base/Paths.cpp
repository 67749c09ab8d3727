/*
 * Names the standard folders and remembers in the application settings the last file used for a
 * kind of task.
 */
#include "Paths.h"

#include "AppSettings.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStandardPaths>

namespace {
QString lastPathKey(int kind)
{
    // Kind 0 alone has a key; for other kinds setLastPath() stores nothing and lastPath() gives
    // the documents folder.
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
    return QCoreApplication::applicationDirPath() + QStringLiteral("/res/");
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
    // The full path is stored, file name included; a relative one is resolved against the current
    // directory.
    settings->setValue(QStringLiteral("paths/") + key, QFileInfo(file).absoluteFilePath());
}
