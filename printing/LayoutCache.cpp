/*
 * Turns recorded pages into SVG files and later lists and deletes them by name alone, with no
 * index beside them. The names come from key() and pageFileOfKey(), and nothing is kept between
 * calls, so the functions agree only through these two. write() takes a key instead of a path:
 * pages still waiting when their layout is saved again land under the version they show.
 */
#include "LayoutCache.h"

#include "MarkedSaveFile.h"
#include "Paths.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QSet>
#include <QSvgGenerator>

namespace {

QString layoutCacheTr(const char *text)
{
    return QCoreApplication::translate("LayoutRenderer", text);
}

QByteArray svgOfPage(const LayoutRenderer::Page &page)
{
    QByteArray svg;
    QBuffer buffer(&svg);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator generator;
    generator.setOutputDevice(&buffer);
    generator.setSize(page.size);
    generator.setViewBox(QRect(QPoint(0, 0), page.size));
    generator.setTitle(QStringLiteral("Kelmarith Report"));
    // The size is written in millimetres; at 90 dpi the SVG reader gets the same pixels back.
    generator.setResolution(90);
    QPainter painter;
    if (!painter.begin(&generator))
        return QByteArray();
    LayoutRenderer::play(page.picture, &painter);
    // The generator writes the document out when painting ends, so svg is complete only after
    // this.
    painter.end();
    return svg;
}

bool writePageFile(const QString &path, const QByteArray &bytes)
{
    MarkedSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

namespace LayoutCache {

QString folder()
{
    return dataLocation() + QStringLiteral("/chartCashe/");
}

QString key(const QString &layoutPath)
{
    if (layoutPath.isEmpty())
        return QString();
    // A file that does not exist has no valid time, which formats as an empty string; the digest
    // is then of the path alone.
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
    // The first missing number ends the list: with the files of pages 1, 2 and 4 present, only 1
    // and 2 are returned.
    for (int page = 0;; ++page) {
        const QString file = pageFile(cacheFolder, layoutPath, page);
        if (!QFileInfo(file).isFile())
            return files;
        files << file;
    }
}

void remove(const QString &cacheFolder, const QString &layoutPath)
{
    // The list is complete before the first deletion; asked again after it, pages() would find
    // nothing.
    for (const QString &page : pages(cacheFolder, layoutPath))
        QFile::remove(page);
}

void clean(const QString &cacheFolder, const QStringList &layoutPaths)
{
    // With no paths the set stays empty and the whole folder is emptied, which
    // PageCache::dropAll() relies on.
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
        // A link to a folder takes the other branch, so the link goes and the folder behind it
        // keeps its contents.
        if (entry.isDir() && !entry.isSymLink())
            QDir(entry.absoluteFilePath()).removeRecursively();
        else
            QFile::remove(entry.absoluteFilePath());
    }
}

QString write(const QString &cacheFolder, const QString &cacheKey, const QList<LayoutRenderer::Page> &pages)
{
    if (!QDir().mkpath(cacheFolder))
        return layoutCacheTr("The folder \"%1\" could not be made.").arg(cacheFolder);
    // Pages an older render left beyond the new last page go; the first page is written last.
    for (int page = pages.size(); QFile::exists(pageFileOfKey(cacheFolder, cacheKey, page)); ++page)
        QFile::remove(pageFileOfKey(cacheFolder, cacheKey, page));
    // Three pages are written as ".3", ".2" and the bare key, so under a new key a failure midway
    // leaves no first page and pages() lists nothing.
    for (int page = pages.size() - 1; page >= 0; --page) {
        const QString target = pageFileOfKey(cacheFolder, cacheKey, page);
        const QByteArray svg = svgOfPage(pages.at(page));
        if (svg.isEmpty() || !writePageFile(target, svg))
            return layoutCacheTr("The picture of the layout could not be written to \"%1\".").arg(target);
    }
    return QString();
}

}
