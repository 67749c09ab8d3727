#pragma once

#include <QString>
#include <QStringList>

// What saves killed midway leave in the data folder: the AtomicIniWriter's temporary files
// ("userData.ast.<token>", the token a random 32-bit number in base 36), the lock files the INI
// writer puts beside them ("....lock") and the writer's fallback name ("....kelmarith-new").
// Removed at start by the one copy of the program that runs, so no save of another copy is
// under way. A file set aside as damaged ("....damaged", "....damaged-2") is the user's and is
// never touched, nor is anything not named after one of the program's own files.
// Stateless; GUI thread at start.
class LeftoverFiles
{
public:
    // The files written whole through an AtomicIniWriter into the data folder.
    static const QStringList ownFiles;

    // Whether name (a bare file name) is a leftover of one of the own files.
    static bool isLeftover(const QString &name);
    // Removes the leftovers in folder; returns the names removed.
    static QStringList removeFrom(const QString &folder);
};
