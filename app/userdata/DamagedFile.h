#pragma once

#include <QString>

// A user file that does not read as the program writes it. It is renamed aside before anything
// is written in its place, so that nothing the user had is overwritten with defaults.
class DamagedFile
{
public:
    // Renames path to path + ".damaged" (".damaged-2", ... when that is taken) and returns the
    // new path; an empty text when the file could not be moved, and then nothing may be
    // written to path.
    static QString setAside(const QString &path);
    // How many names setAside tries before it gives up.
    static constexpr int nameAttempts = 1000;
};
