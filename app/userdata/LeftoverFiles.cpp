#include "LeftoverFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <limits>

namespace {
const QString lockSuffix = QStringLiteral(".lock");
const QString staleLockSuffix = QStringLiteral(".rmlock");
const QString fallbackToken = QStringLiteral("kelmarith-new");
const QString settingsStore = QStringLiteral("Kelmarith.conf");
const QString reportTemporarySuffix = QStringLiteral(".qkl.000");

// A token the AtomicIniWriter can have made: a 32-bit number in base 36 as QString::number writes
// it, or its fallback name. "damaged" is not one (it is far beyond 32 bits), and is refused besides.
bool isWriterToken(const QString &token)
{
    if (token == fallbackToken)
        return true;
    if (token.isEmpty() || token.startsWith(QStringLiteral("damaged")))
        return false;
    bool ok = false;
    const qulonglong value = token.toULongLong(&ok, 36);
    return ok && value <= std::numeric_limits<quint32>::max() && QString::number(value, 36) == token;
}

// An AtomicIniWriter's file beside one of the own files: "<own>.<token>".
bool isWriterFile(const QString &name)
{
    for (const QString &own : LeftoverFiles::ownFiles) {
        if (name.startsWith(own + QLatin1Char('.')) && isWriterToken(name.mid(own.size() + 1)))
            return true;
    }
    return false;
}

// A file the INI layer writes and locks: the settings store, an own file, a writer's file.
bool isIniFile(const QString &name)
{
    return name == settingsStore || LeftoverFiles::ownFiles.contains(name) || isWriterFile(name);
}

// A file saved whole through a temporary file of its own name plus six random letters.
bool isSavedWhole(const QString &name)
{
    static const QRegularExpression others(QStringLiteral("^(.*\\.qkl|.*\\.quenrod|kelmarith_update[0-9]+\\.exe)$"));
    return name == settingsStore || isWriterFile(name) || others.match(name).hasMatch();
}

bool isSaveTemporary(const QString &name)
{
    static const QRegularExpression sixLetters(QStringLiteral("^(.+)\\.[A-Za-z]{6}$"));
    const QRegularExpressionMatch match = sixLetters.match(name);
    return match.hasMatch() && isSavedWhole(match.captured(1));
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
    if (isWriterFile(name) || isSaveTemporary(name)
        || (name.endsWith(reportTemporarySuffix) && name.size() > reportTemporarySuffix.size()))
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
