#include "InstanceLock.h"

#include "Paths.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

const QString InstanceLock::firstName = QStringLiteral("Global\\KELMARITH_start_once_v1");
const QString InstanceLock::secondName = QStringLiteral("Global\\KELMARITH_start_once_v2");

namespace {
const QString restartSwitch = QStringLiteral("-restart");
constexpr qint64 unreadableLockSeconds = 10;
const QString namespacePrefix = QStringLiteral("Global\\");
}

InstanceLock::InstanceLock(const QString &name)
    : m_name(name)
    , m_file(std::make_unique<QLockFile>(lockFilePath(name)))
{
    // By default QLockFile counts a lock older than 30 s as stale even while its owner runs,
    // and only the file lock it also holds (not offered by every file system) keeps it.
    // Only a lock whose owner has ended may be taken over.
    m_file->setStaleLockTime(0);
}

InstanceLock::~InstanceLock() = default;

QString InstanceLock::otherName(const QString &held)
{
    return held == secondName ? firstName : secondName;
}

QString InstanceLock::lockFilePath(const QString &name)
{
    QString base = name;
    if (base.startsWith(namespacePrefix))
        base.remove(0, namespacePrefix.size());
    // The user's own folder: in the shared temporary folder one user's copy, or the lock it left
    // when it crashed (another user's file cannot be removed there), would shut every other
    // user out.
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = dataLocation();
    QDir().mkpath(folder);
    return QDir(folder).filePath(base + QStringLiteral(".lock"));
}

QString InstanceLock::restartName(const QStringList &arguments)
{
    if (arguments.size() != 3 || arguments.at(1) != restartSwitch)
        return QString();
    // The name becomes a file name: anything but the two names could point anywhere.
    const QString &name = arguments.at(2);
    return name == firstName || name == secondName ? name : QString();
}

std::unique_ptr<InstanceLock> InstanceLock::tryTake(const QString &name)
{
    std::unique_ptr<InstanceLock> lock(new InstanceLock(name));
    if (lock->m_file->tryLock(0))
        return lock;
    // A lock file that names no owner (left empty or damaged by a crash while it was written)
    // would refuse every start for ever; one that old is no copy still writing it.
    qint64 pid = 0;
    QString host;
    QString application;
    const QFileInfo file(lockFilePath(name));
    const bool namesOwner = lock->m_file->getLockInfo(&pid, &host, &application) && pid > 0;
    if (!namesOwner && file.exists()
        && file.lastModified().secsTo(QDateTime::currentDateTime()) > unreadableLockSeconds
        && lock->m_file->removeStaleLockFile() && lock->m_file->tryLock(0))
        return lock;
    return nullptr;
}

std::unique_ptr<InstanceLock> InstanceLock::take(const QStringList &arguments)
{
    const QString restart = restartName(arguments);
    if (!restart.isEmpty())
        return tryTake(restart);
    // The first name is held by a copy that was restarted; the second by a normally started one.
    const std::unique_ptr<InstanceLock> first = tryTake(firstName);
    if (!first)
        return nullptr;
    return tryTake(secondName);
}

bool InstanceLock::isOnlyCopy() const
{
    return tryTake(otherName(m_name)) != nullptr;
}
