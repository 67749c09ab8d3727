#include "LeftoverFiles.h"

#include "MarkedSaveFile.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QRegularExpression>

#include <algorithm>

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

// The INI layer's own temporary file beside the settings store. The store's name carries no mark
// of the program's, so only random letters tell it from a copy the user made: both cases among
// them, where a word ("edited", "backup") has one. A leftover of one case (one in 32) stays.
bool isStoreTemporary(const QString &name)
{
    static const QRegularExpression sixLetters(QStringLiteral("^Kelmarith\\.conf\\.(?=[A-Za-z]*[a-z])(?=[A-Za-z]*[A-Z])[A-Za-z]{6}$"));
    return sixLetters.match(name).hasMatch();
}

// The INI layer's locks are QLockFile's: a file that is empty (its writer ended before writing it)
// or holds a lock's record. Removed only when the lock itself would count it stale and take it.
bool removeIfStaleLock(const QString &path)
{
    QLockFile lock(path);
    qint64 pid = 0;
    QString host;
    QString application;
    if (QFileInfo(path).size() != 0 && !lock.getLockInfo(&pid, &host, &application))
        return false;
    if (!lock.tryLock(0))
        return false;
    lock.unlock();
    return !QFileInfo::exists(path);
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
    if (MarkedSaveFile::isTemporaryName(name) || isIniTemporary(name) || isStoreTemporary(name))
        return Kind::Temporary;
    return Kind::None;
}

QStringList LeftoverFiles::removeFrom(const QString &folder, const QDateTime &now)
{
    QStringList removed;
    const QDir dir(folder);
    const QDateTime settled = now.addSecs(-settledSeconds);
    QFileInfoList entries = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System);
    // The locks of stale-lock removals first: taking a stale lock takes its removal lock.
    std::stable_partition(entries.begin(), entries.end(),
                          [](const QFileInfo &entry) { return entry.fileName().endsWith(staleLockSuffix); });
    for (const QFileInfo &entry : qAsConst(entries)) {
        switch (kindOf(entry.fileName())) {
        case Kind::None:
            break;
        case Kind::Lock:
            if (removeIfStaleLock(entry.filePath()))
                removed << entry.fileName();
            break;
        case Kind::Temporary:
            if (entry.lastModified().toUTC() <= settled && QFile::remove(entry.filePath()))
                removed << entry.fileName();
            break;
        }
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
