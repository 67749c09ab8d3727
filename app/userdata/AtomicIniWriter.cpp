#include "AtomicIniWriter.h"

#include "IniTextWriter.h"
#include "MarkedSaveFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <unistd.h>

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
    // A save given up writes nothing either.
    if (writer)
        writer->clear();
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

bool AtomicIniWriter::writeTemporary(const QByteArray &text) const
{
    const QByteArray name = QFile::encodeName(temporary);
    const int file = ::open(name.constData(), O_WRONLY | O_TRUNC | O_CLOEXEC);
    if (file < 0)
        return false;
    bool ok = true;
    for (qint64 written = 0; ok && written < text.size();) {
        const ssize_t step = ::write(file, text.constData() + written, size_t(text.size() - written));
        if (step < 0 && errno == EINTR)
            continue;
        ok = step > 0;
        written += step;
    }
    ok = ok && ::fsync(file) == 0;
    ok = ::close(file) == 0 && ok;
    if (!ok)
        return false;

    // A fresh read of what the disk holds now, one byte more than written to see a longer file.
    const int check = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (check < 0)
        return false;
    QByteArray readBack(text.size() + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < readBack.size()) {
        const ssize_t step = ::read(check, readBack.data() + got, size_t(readBack.size() - got));
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        got += step;
    }
    ::close(check);
    return got == text.size() && std::memcmp(readBack.constData(), text.constData(), size_t(got)) == 0;
}

bool AtomicIniWriter::commit()
{
    if (committed)
        return true;
    bool ok = reserved && writer->status() == QSettings::NoError && writer->group().isEmpty();
    const QByteArray text = ok ? IniTextWriter::text(*writer) : QByteArray();
    // Emptied, the settings leave nothing to write as they go, and the file they were opened on
    // (still empty) is not kept in the INI layer's cache.
    writer->clear();
    writer.reset();
    ok = ok && writeTemporary(text) && renameOver(temporary, target);
    if (!ok)
        QFile::remove(temporary);
    committed = ok;
    return ok;
}
