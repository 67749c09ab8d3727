#include "PageCache.h"

#include "LayoutCache.h"
#include "PreviewRaster.h"

#include <QFileInfo>
#include <QRunnable>

PageCache::PageCache(const QString &folder, QObject *parent) : QObject(parent), cacheFolder(folder)
{
    writer.setMaxThreadCount(1);
    writer.setExpiryTimeout(PreviewRaster::idleWorkerMs);
}

PageCache::~PageCache()
{
    // A cache being written is finished; its note of a failure is dropped with the page.
    writer.waitForDone();
}

QStringList PageCache::pageFiles(const QString &layoutPath) const
{
    return LayoutCache::pages(cacheFolder, layoutPath);
}

bool PageCache::hasFiles(const QString &layoutPath) const
{
    return QFileInfo(LayoutCache::pageFile(cacheFolder, layoutPath, 0)).isFile();
}

bool PageCache::holdsLatest(const QString &layoutPath) const
{
    return !latest.key.isEmpty() && latest.key == LayoutCache::key(layoutPath);
}

bool PageCache::isMomentFree(const QString &layoutPath) const
{
    return momentFreeKeys.contains(LayoutCache::key(layoutPath));
}

void PageCache::keep(const QString &layoutPath, const LayoutRenderer::Result &result)
{
    latest = {LayoutCache::key(layoutPath), result.pages};
    if (result.followsMoment)
        momentFreeKeys.remove(latest.key);
    else
        momentFreeKeys.insert(latest.key);
    if (result.complete)
        write(latest.key, result.pages);
    else
        LayoutCache::remove(cacheFolder, layoutPath);
}

void PageCache::keepOnly(const QStringList &layoutPaths)
{
    LayoutCache::clean(cacheFolder, layoutPaths);
}

void PageCache::dropAll()
{
    // A cache still being written is of the data before: it lands before the folder is emptied.
    writer.waitForDone();
    latest = {};
    LayoutCache::clean(cacheFolder, {});
}

void PageCache::write(const QString &key, const QList<LayoutRenderer::Page> &pages)
{
    // The end of the cache waits for its writer: the runnable never outlives it, and a note queued
    // to it meanwhile is dropped with it.
    // The copies are made and dropped by the writer: a long recording takes a while to copy and
    // to free.
    writer.start(QRunnable::create([this, folder = cacheFolder, key, pages] {
        const QString error = LayoutCache::write(folder, key, LayoutRenderer::separateCopies(pages));
        if (!error.isEmpty())
            QMetaObject::invokeMethod(this, [this, key, error] { emit writeFailed(key, error); }, Qt::QueuedConnection);
    }));
}
