#include "DamagedFile.h"

#include <QDebug>
#include <QFile>

QString DamagedFile::setAside(const QString &path)
{
    for (int attempt = 1; attempt <= nameAttempts; ++attempt) {
        const QString aside = path + (attempt == 1 ? QStringLiteral(".damaged") : QStringLiteral(".damaged-%1").arg(attempt));
        if (QFile::exists(aside))
            continue;
        if (!QFile::rename(path, aside))
            break;
        qWarning() << "unreadable file kept as" << aside;
        return aside;
    }
    qWarning() << "unreadable file could not be moved aside:" << path;
    return QString();
}
