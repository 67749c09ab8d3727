#pragma once

#include <QSettings>
#include <QString>

#include <memory>

// Writes an INI file whole, in one step. The settings go into a new file beside the target;
// commit() writes it, reads it back under another name (the INI layer keeps what it wrote in a
// cache and does not notice a short write, so only a fresh read proves the bytes on disk) and
// renames it over the target. Whatever fails (full disk, no permission, a crash), the target is
// left as it was and no new file stays behind. The target's folder is created when missing.
class AtomicIniWriter
{
public:
    explicit AtomicIniWriter(const QString &target);
    ~AtomicIniWriter();
    AtomicIniWriter(const AtomicIniWriter &) = delete;
    AtomicIniWriter &operator=(const AtomicIniWriter &) = delete;

    // Starts empty: keys of the old file are not carried over. Not to be used after commit().
    QSettings &settings() { return *writer; }
    // True when the target now holds exactly the settings.
    bool commit();

private:
    QString reserveName() const;
    bool moveToFreshName();
    // Whether the file at the temporary name reads as exactly the keys and values of the writer.
    bool readsBackAsWritten() const;

    QString target;
    QString temporary;
    bool reserved = false;
    bool committed = false;
    std::unique_ptr<QSettings> writer;
};
