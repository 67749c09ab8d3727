#include "CrashMarker.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// A process id alone is not enough: after a reboot the id of a crashed start may belong to
// any other program. The executable behind the id tells them apart; a process that has ended
// (or is a zombie) has none.
bool isRunningCopyOfThisProgram(qint64 pid)
{
    if (pid <= 0 || pid == QCoreApplication::applicationPid())
        return false;
    const QString own = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath();
    const QString other = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).canonicalFilePath();
    return !own.isEmpty() && own == other;
}

} // namespace

CrashMarker::CrashMarker(const QString &path)
    : m_path(path)
{
}

qint64 CrashMarker::ownerPid() const
{
    QFile file(m_path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    bool ok = false;
    const qint64 pid = file.read(32).trimmed().toLongLong(&ok);
    return ok ? pid : 0;
}

bool CrashMarker::isLeftByCrash() const
{
    return QFileInfo::exists(m_path) && !isRunningCopyOfThisProgram(ownerPid());
}

bool CrashMarker::create()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    const QByteArray pid = QByteArray::number(QCoreApplication::applicationPid());
    m_created = file.write(pid) == pid.size() && file.flush();
    // A marker with a cut-off id would name no running program and pass for a crash next time.
    if (!m_created)
        file.remove();
    return m_created;
}

void CrashMarker::removeIfOwn()
{
    if (m_created && ownerPid() == QCoreApplication::applicationPid())
        QFile::remove(m_path);
    m_created = false;
}
