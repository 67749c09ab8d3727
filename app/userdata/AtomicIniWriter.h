#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// Writes an INI file whole, in one step. The settings are gathered in memory, on an empty file
// reserved beside the target under a marked name; commit() makes the INI text of them itself
// (IniTextWriter, the INI layer's own text byte for byte), writes it into that file in one write,
// puts it on the disk, reads it back and compares it byte for byte (a write that fails only as
// the file is closed shows there), and renames it over the target. The INI layer never writes the
// file: its write takes a lock file and a second temporary file, and every file it has read or
// written stays in its process-wide cache. Whatever fails (full disk, no permission, a crash),
// the target is left as it was and no new file stays behind. The target's folder is created when
// missing. One object per save, on one thread.
class AtomicIniWriter
{
public:
    explicit AtomicIniWriter(const QString &target);
    ~AtomicIniWriter();
    AtomicIniWriter(const AtomicIniWriter &) = delete;
    AtomicIniWriter &operator=(const AtomicIniWriter &) = delete;

    // Starts empty: keys of the old file are not carried over. Not to be used after commit(), and
    // every group and array opened on it is closed before.
    QSettings &settings() { return *writer; }
    // True when the target now holds exactly the settings.
    bool commit();

private:
    QString reserveName() const;
    // Writes text into the temporary file, flushed to the disk; true when it reads back the same.
    bool writeTemporary(const QByteArray &text) const;

    QString target;
    QString temporary;
    bool reserved = false;
    bool committed = false;
    std::unique_ptr<QSettings> writer;
};
