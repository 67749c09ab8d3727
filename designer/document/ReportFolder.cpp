/*
 * Works out the folder and reads its listing afresh at each call; nothing is cached.
 */
#include "ReportFolder.h"

#include "Paths.h"

#include <QDir>

namespace ReportFolder {

QString path()
{
    return documentsLocation() + QStringLiteral("/Kelmarith/");
}

QStringList listReportFiles()
{
    const QDir folder(path());
    if (!folder.exists())
        return QStringList();
    // Hidden files are listed too, and the order is unspecified, so a caller that needs one must
    // sort.
    return folder.entryList({QStringLiteral("*.qkl")}, QDir::Files | QDir::Hidden, QDir::NoSort);
}

bool isSafeName(const QString &name)
{
    return !name.trimmed().isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/'))
        && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

}
