#include "LeftoverFiles.h"

#include <QDebug>
#include <QDir>
#include <QFile>

#include <limits>

namespace {
const QString lockSuffix = QStringLiteral(".lock");
const QString fallbackToken = QStringLiteral("kelmarith-new");

// A token the writer can have made: a 32-bit number in base 36 as QString::number writes it.
// "damaged" is not one (it is far beyond 32 bits), and is refused besides.
bool isWriterToken(const QString &token)
{
    if (token == fallbackToken)
        return true;
    if (token.isEmpty() || token.startsWith(QStringLiteral("damaged")))
        return false;
    bool ok = false;
    const qulonglong value = token.toULongLong(&ok, 36);
    return ok && value <= std::numeric_limits<quint32>::max() && QString::number(value, 36) == token;
}
} // namespace

const QStringList LeftoverFiles::ownFiles = {QStringLiteral("userData.ast"), QStringLiteral("recentData"),
                                             QStringLiteral("owncity.cast")};

bool LeftoverFiles::isLeftover(const QString &name)
{
    for (const QString &own : ownFiles) {
        if (!name.startsWith(own + QLatin1Char('.')))
            continue;
        QString rest = name.mid(own.size() + 1);
        if (rest == QStringLiteral("lock"))
            return true;
        if (rest.endsWith(lockSuffix))
            rest.chop(lockSuffix.size());
        if (isWriterToken(rest))
            return true;
    }
    return false;
}

QStringList LeftoverFiles::removeFrom(const QString &folder)
{
    QStringList removed;
    const QDir dir(folder);
    const QStringList names = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &name : names) {
        if (isLeftover(name) && QFile::remove(dir.filePath(name)))
            removed << name;
    }
    if (!removed.isEmpty())
        qDebug() << "leftovers of interrupted saves removed:" << removed;
    return removed;
}
