#include "DamagedFile.h"

#include <QDebug>
#include <QFile>

#include <cerrno>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {
// Moves from to to unless to exists, in one step: a name checked first and taken after could be
// made in between, and the rename would then replace it. False with errno set.
bool renameWithoutReplacing(const QByteArray &from, const QByteArray &to)
{
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
        return true;
    if (errno != EINVAL && errno != ENOSYS)
        return false;
    // A file system without that rename: a second link fails as well where the name is taken.
    if (::link(from.constData(), to.constData()) != 0)
        return false;
    ::unlink(from.constData());
    return true;
}
} // namespace

QString DamagedFile::setAside(const QString &path)
{
    const QByteArray from = QFile::encodeName(path);
    for (int attempt = 1; attempt <= nameAttempts; ++attempt) {
        const QString aside = path + (attempt == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(attempt));
        if (renameWithoutReplacing(from, QFile::encodeName(aside))) {
            qWarning() << "unreadable file kept as" << aside;
            return aside;
        }
        if (errno != EEXIST)
            break;
    }
    qWarning() << "unreadable file could not be moved aside:" << path;
    return QString();
}
