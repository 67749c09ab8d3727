#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// What saves killed midway leave in the folders the program writes (data, reading layouts,
// reports, settings, downloads), recognised by name exactly:
// - the temporary files of every whole-file save (MarkedSaveFile, AtomicIniWriter), which carry
//   the program's marker ("<file>.kelmarith-save-<token>"), and what the INI layer leaves beside
//   such a file while writing it: its lock ("....lock") and its own temporary file
//   ("....<token>.XXXXXX");
// - the settings store's own temporary file, which the INI layer names "Kelmarith.conf.XXXXXX":
//   six random letters of both cases (where the file system allows, the layer writes it without a
//   name, and a killed save leaves none);
// - the lock of the settings store ("Kelmarith.conf.lock") and of the INI files of the data
//   folder, and the lock a stale lock's removal takes ("....lock.rmlock").
// Nothing else, whatever its shape: "userData.ast.bak", "Kelmarith.conf.edited" (six letters of
// one case) or "Report.qkl.000" are the user's copies, and a file set aside as damaged is the
// user's too.
// Removed at start by the one copy of the program that runs: a temporary file once it is a minute
// old; a lock only when it is stale by the lock's own test (the process it names has ended, or it
// was left empty longer than a lock takes to be written), so that the lock of a process still
// running stays, and a file of a lock's name that holds no lock is not touched.
// Stateless; GUI thread at start.
class LeftoverFiles
{
public:
    // The files written whole through an AtomicIniWriter into the data folder.
    static const QStringList ownFiles;
    // How old a temporary file must be before it counts as left over.
    static constexpr qint64 settledSeconds = 60;

    enum class Kind { None, Lock, Temporary };
    // What name (a bare file name) is: a lock or temporary file of one of the program's writers.
    static Kind kindOf(const QString &name);
    static bool isLeftover(const QString &name) { return kindOf(name) != Kind::None; }
    // Removes the leftovers in folder (stale locks, temporary files last changed before
    // now - settledSeconds); returns the names removed.
    static QStringList removeFrom(const QString &folder, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The same in every folder; returns the paths removed.
    static QStringList removeFrom(const QStringList &folders);
};
