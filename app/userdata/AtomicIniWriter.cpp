#include "AtomicIniWriter.h"

#include "MarkedSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {
constexpr int nameAttempts = 100;

bool renameOver(const QString &from, const QString &to)
{
    // Unlike QFile::rename, this replaces an existing file, and does so atomically.
    return std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) == 0;
}
} // namespace

AtomicIniWriter::AtomicIniWriter(const QString &targetPath)
    : target(QFileInfo(targetPath).absoluteFilePath())
{
    QDir().mkpath(QFileInfo(target).absolutePath());
    temporary = reserveName();
    reserved = !temporary.isEmpty();
    if (!reserved)
        temporary = MarkedSaveFile::temporaryNameFor(target);
    writer = std::make_unique<QSettings>(temporary, QSettings::IniFormat);
}

AtomicIniWriter::~AtomicIniWriter()
{
    writer.reset();
    if (!committed)
        QFile::remove(temporary);
}

// Creates an empty file with a name nobody else uses, beside the target: a name with the program's
// marker, by which the start-up tidy tells what a killed save left from the user's own copies.
QString AtomicIniWriter::reserveName() const
{
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString name = MarkedSaveFile::temporaryNameFor(target);
        QFile file(name);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return name;
        if (!QFile::exists(name))
            return QString(); // not a name clash: the folder cannot take new files
    }
    return QString();
}

bool AtomicIniWriter::moveToFreshName()
{
    const QString fresh = reserveName();
    if (fresh.isEmpty())
        return false;
    if (!renameOver(temporary, fresh)) {
        QFile::remove(fresh);
        return false;
    }
    temporary = fresh;
    return true;
}

bool AtomicIniWriter::readsBackAsWritten() const
{
    const QSettings check(temporary, QSettings::IniFormat);
    if (check.status() != QSettings::NoError)
        return false;
    const QStringList keys = check.allKeys();
    if (keys.size() != writer->allKeys().size())
        return false;
    for (const QString &key : keys) {
        if (!writer->contains(key) || check.value(key).toString() != writer->value(key).toString())
            return false;
    }
    return true;
}

bool AtomicIniWriter::commit()
{
    if (committed)
        return true;
    writer->sync();
    // The settings written are compared with the file read back while they are still at hand,
    // key by key, rather than copied out first.
    bool ok = reserved && writer->status() == QSettings::NoError && moveToFreshName() && readsBackAsWritten()
        && renameOver(temporary, target);
    writer.reset();
    if (!ok)
        QFile::remove(temporary);
    committed = ok;
    return ok;
}
