#include "LeftoverFiles.h"

#include "MarkedSaveFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
const QString lockSuffix = QStringLiteral(".lock");
const QString staleLockSuffix = QStringLiteral(".rmlock");
const QString settingsStore = QStringLiteral("Kelmarith.conf");

// A file the INI layer writes and locks: the settings store, an own file, a marked temporary file.
bool isIniFile(const QString &name)
{
    return name == settingsStore || LeftoverFiles::ownFiles.contains(name) || MarkedSaveFile::isTemporaryName(name);
}

// The INI layer's own temporary file beside a marked one: its name plus six random letters.
bool isIniTemporary(const QString &name)
{
    static const QRegularExpression sixLetters(QStringLiteral("^(.+)\\.[A-Za-z]{6}$"));
    const QRegularExpressionMatch match = sixLetters.match(name);
    return match.hasMatch() && MarkedSaveFile::isTemporaryName(match.captured(1));
}
} // namespace

const QStringList LeftoverFiles::ownFiles = {QStringLiteral("userData.ast"), QStringLiteral("recentData"),
                                             QStringLiteral("owncity.cast")};

LeftoverFiles::Kind LeftoverFiles::kindOf(const QString &name)
{
    QString locked = name;
    if (locked.endsWith(staleLockSuffix))
        locked.chop(staleLockSuffix.size());
    if (locked.endsWith(lockSuffix)) {
        locked.chop(lockSuffix.size());
        return isIniFile(locked) ? Kind::Lock : Kind::None;
    }
    if (locked != name)
        return Kind::None;
    if (MarkedSaveFile::isTemporaryName(name) || isIniTemporary(name))
        return Kind::Temporary;
    return Kind::None;
}

QStringList LeftoverFiles::removeFrom(const QString &folder, const QDateTime &now)
{
    QStringList removed;
    const QDir dir(folder);
    const QDateTime settled = now.addSecs(-settledSeconds);
    const QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo &entry : entries) {
        const Kind kind = kindOf(entry.fileName());
        if (kind == Kind::None || (kind == Kind::Temporary && entry.lastModified().toUTC() > settled))
            continue;
        if (QFile::remove(entry.filePath()))
            removed << entry.fileName();
    }
    if (!removed.isEmpty())
        qDebug() << "leftovers of interrupted saves removed from" << folder << ":" << removed;
    return removed;
}

QStringList LeftoverFiles::removeFrom(const QStringList &folders)
{
    QStringList removed;
    for (const QString &folder : folders) {
        if (folder.isEmpty())
            continue;
        const QDir dir(folder);
        for (const QString &name : removeFrom(folder))
            removed << dir.filePath(name);
    }
    return removed;
}
