#include "LayoutCache.h"

#include "Paths.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>

namespace LayoutCache {

QString folder()
{
    return dataLocation() + QStringLiteral("/chartCashe/");
}

QString key(const QString &layoutPath)
{
    if (layoutPath.isEmpty())
        return QString();
    const QString time = QFileInfo(layoutPath).lastModified().toString(QStringLiteral("hhmmssddMMyyyy"));
    return QString::fromLatin1(QCryptographicHash::hash((layoutPath + time).toUtf8(), QCryptographicHash::Md5).toHex());
}

QString pageFile(const QString &cacheFolder, const QString &layoutPath, int page)
{
    return pageFileOfKey(cacheFolder, key(layoutPath), page);
}

QString pageFileOfKey(const QString &cacheFolder, const QString &cacheKey, int page)
{
    return cacheFolder + (page == 0 ? cacheKey : cacheKey + QLatin1Char('.') + QString::number(page + 1));
}

QStringList pages(const QString &cacheFolder, const QString &layoutPath)
{
    QStringList files;
    if (layoutPath.isEmpty())
        return files;
    for (int page = 0;; ++page) {
        const QString file = pageFile(cacheFolder, layoutPath, page);
        if (!QFileInfo(file).isFile())
            return files;
        files << file;
    }
}

void remove(const QString &cacheFolder, const QString &layoutPath)
{
    for (const QString &page : pages(cacheFolder, layoutPath))
        QFile::remove(page);
}

void clean(const QString &cacheFolder, const QStringList &layoutPaths)
{
    QSet<QString> keys;
    for (const QString &path : layoutPaths)
        keys.insert(key(path));
    QDir dir(cacheFolder);
    const QFileInfoList entries = dir.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                                                    QDir::NoSort);
    for (const QFileInfo &entry : entries) {
        // A page file, or the temporary file of one being written, starts with its layout's key.
        if (keys.contains(entry.fileName().section(QLatin1Char('.'), 0, 0)))
            continue;
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

}
