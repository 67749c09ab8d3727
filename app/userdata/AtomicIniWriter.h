#pragma once

#include "IniDraft.h"

#include <QString>

// Writes an INI file whole, in one step. The save reserves a new, empty file beside the target
// under a marked name (MarkedSaveFile's, by which the start-up tidy knows a killed save's
// leftover) and keeps it open; the keys and values are gathered in memory (IniDraft). commit()
// makes their INI text itself (IniTextWriter, the INI layer's own text byte for byte), writes it
// into the reserved file in one write, puts it on the disk, reads it back and compares it byte for
// byte, and renames the file over the target. The INI layer never reads or writes a file for the
// writer: its write takes a lock file and a second temporary file, and every file it has parsed
// stays in its process-wide cache. Whatever fails (full disk, no permission, a crash), the target
// is left as it was and no new file stays behind. The target's folder is created when missing.
// One object per save, on one thread; it owns the reserved file until commit() renames it.
class AtomicIniWriter
{
public:
    explicit AtomicIniWriter(const QString &target);
    ~AtomicIniWriter();
    AtomicIniWriter(const AtomicIniWriter &) = delete;
    AtomicIniWriter &operator=(const AtomicIniWriter &) = delete;

    // Starts empty: keys of the old file are not carried over. Not to be used after commit():
    // every group and array opened on it is closed before commit().
    IniDraft &draft() { return gathered; }
    // True when the target now holds exactly the draft.
    bool commit();

private:
    // Creates the reserved file, the target's folder too when it is missing.
    void reserve();
    // Writes text into the reserved file and flushes it to the disk; true when it reads back the same.
    bool writeReserved(const QByteArray &text) const;
    void closeReserved();

    QString target;
    QString temporary;
    int reserved = -1;
    bool committed = false;
    IniDraft gathered;
};
