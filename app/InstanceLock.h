#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class QLockFile;

// One running copy of the program per user. The copy holds one of two names, each a lock file
// in the user's runtime folder (beside the data when there is none); a lock left by a process
// that has ended is taken over.
// A normal start holds the second name. A restart takes whichever name the ending copy does
// not hold, so the two never collide, and a later normal start is refused by either.
class InstanceLock
{
public:
    static const QString firstName;
    static const QString secondName;

    ~InstanceLock();

    // The name held by the copy that a copy holding `held` starts on restart.
    static QString otherName(const QString &held);
    // The lock file standing for a name: "<runtime folder>/KELMARITH_start_once_v1.lock".
    static QString lockFilePath(const QString &name);
    // The name after "-restart" when the arguments after the program name are exactly that
    // switch and one of the two names; empty for any other command line (a normal start).
    static QString restartName(const QStringList &arguments);

    // Takes the name this start is due to hold (arguments as QCoreApplication::arguments()).
    // Null when another copy holds it: this start must end.
    static std::unique_ptr<InstanceLock> take(const QStringList &arguments);

    QString name() const { return m_name; }
    // Whether no other copy runs now: a restarted copy starts while the copy it replaces still
    // ends (and saves). Takes the other name for a moment to find out.
    bool isOnlyCopy() const;

private:
    explicit InstanceLock(const QString &name);
    static std::unique_ptr<InstanceLock> tryTake(const QString &name);

    QString m_name;
    std::unique_ptr<QLockFile> m_file;
};
