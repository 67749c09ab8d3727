#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// What saves killed midway leave in the folders the program writes (data, reading layouts,
// reports, settings, downloads):
// - the AtomicIniWriter's temporary files ("userData.ast.<token>", the token a random 32-bit
//   number in base 36), its fallback name ("....kelmarith-new"), and what the INI layer leaves
//   beside each: its lock ("....lock") and its own temporary file ("....<token>.XXXXXX");
// - the temporary files of whole-file saves ("<file>.XXXXXX", six letters) of the settings store,
//   the reading layouts (".quenrod"), the reports (".qkl") and the downloads, and the report
//   editor's "<report>.qkl.000";
// - the lock of the settings store ("Kelmarith.conf.lock") and of every INI file above, and the
//   lock a stale lock's removal takes ("....lock.rmlock"). An empty lock left by a killed save
//   blocks the next write for half a minute.
// Removed at start by the one copy of the program that runs, so no save of another copy is under
// way: a lock then always; a temporary file once it is a minute old. A file set aside as damaged
// ("....damaged", "....damaged-2") is the user's and is never touched, nor is anything not named
// after one of the program's own files.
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
    // Removes the leftovers in folder (locks at once, temporary files last changed before
    // now - settledSeconds); returns the names removed.
    static QStringList removeFrom(const QString &folder, const QDateTime &now = QDateTime::currentDateTimeUtc());
    // The same in every folder; returns the paths removed.
    static QStringList removeFrom(const QStringList &folders);
};
