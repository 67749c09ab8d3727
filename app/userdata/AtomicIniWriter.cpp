/*
 * Replaces an INI file in one step by way of a temporary file. The constructor reserves that file,
 * the caller fills the draft, and commit() writes, checks and renames it. A failed reservation
 * shows only in commit(), which then returns false; an object destroyed without a successful
 * commit removes its temporary file.
 */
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
    reserve();
}

AtomicIniWriter::~AtomicIniWriter()
{
    closeReserved();
    if (!committed && !temporary.isEmpty())
        ::unlink(QFile::encodeName(temporary).constData());
}

// A name nobody else uses, created empty and held open: the program's marker and a random token.
void AtomicIniWriter::reserve()
{
    bool madeFolder = false;
    for (int attempt = 0; attempt < nameAttempts; ++attempt) {
        const QString name = MarkedSaveFile::temporaryNameFor(target);
        // O_EXCL makes the call fail when the name exists, so a file of another save is never
        // opened; the loop then tries a new name.
        reserved = ::open(QFile::encodeName(name).constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (reserved >= 0) {
            temporary = name;
            return;
        }
        // The missing folder is made once at most; a second ENOENT ends the attempts.
        if (errno == ENOENT && !madeFolder) {
            madeFolder = true;
            if (QDir().mkpath(QFileInfo(target).absolutePath()))
                continue;
        }
        if (errno != EEXIST)
            return; // not a name clash: the folder cannot take new files
    }
}

bool AtomicIniWriter::writeReserved(const QByteArray &text) const
{
    for (qint64 written = 0; written < text.size();) {
        const ssize_t step = ::write(reserved, text.constData() + written, size_t(text.size() - written));
        // A signal may interrupt the call before anything is written; that is no error, and the
        // same bytes are tried again.
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        written += step;
    }
    // Flushed before the rename, or a power failure could leave the target's name on a file whose
    // contents never reached the disk.
    if (::fsync(reserved) != 0)
        return false;
    // What the disk holds now, one byte more than written to see a longer file.
    QByteArray readBack(text.size() + 1, Qt::Uninitialized);
    qint64 got = 0;
    while (got < readBack.size()) {
        const ssize_t step = ::pread(reserved, readBack.data() + got, size_t(readBack.size() - got), got);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            break;
        got += step;
    }
    // For a text of 100 bytes up to 101 are asked for, and exactly 100 must come back.
    return got == text.size() && std::memcmp(readBack.constData(), text.constData(), size_t(got)) == 0;
}

void AtomicIniWriter::closeReserved()
{
    if (reserved >= 0)
        ::close(reserved);
    reserved = -1;
}

bool AtomicIniWriter::commit()
{
    if (committed)
        return true;
    // A group still open in the draft refuses the save.
    bool ok = reserved >= 0 && gathered.group().isEmpty();
    ok = ok && writeReserved(IniTextWriter::text(gathered));
    // Closed even when writing failed, and an error from close() also stops the rename. The
    // descriptor is then forgotten, so that the destructor does not close it twice.
    const bool closed = reserved >= 0 && ::close(reserved) == 0;
    reserved = -1;
    ok = ok && closed && renameOver(temporary, target);
    committed = ok;
    if (!ok && !temporary.isEmpty()) {
        ::unlink(QFile::encodeName(temporary).constData());
        temporary.clear();
    }
    return ok;
}
