#pragma once

#include <QString>

// The file that says "a start of this program has not yet lived through its first seconds".
// It holds the id of the process that wrote it, so that a start can tell the marker of a start
// that died from the marker of a copy of the program that is still running (the ending half
// of a restart): only the first one is a crash.
class CrashMarker
{
public:
    explicit CrashMarker(const QString &path);

    QString path() const { return m_path; }

    // True when a marker is there and the process it names is not a running copy of this program.
    // A marker without a readable process id counts as left by a crash.
    bool isLeftByCrash() const;

    // Writes the marker naming this process, creating its folder first. A marker that is
    // already there is taken over. False when it cannot be written.
    bool create();

    // Removes the marker written by create(), unless another process has taken it over since.
    void removeIfOwn();

private:
    qint64 ownerPid() const;

    QString m_path;
    bool m_created = false;
};
