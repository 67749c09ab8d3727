#pragma once

#include "LayoutRenderer.h"

#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

// The print page's cache of rendered layouts, its one owner during a run: the pages of the latest
// render in memory (the preview takes them rather than the files, which are written meanwhile or,
// when an item had no result, never), the SVG files of the cache folder (LayoutCache) and the
// worker that writes them, one render after another, off the GUI thread. It also notes which
// layouts' latest renders showed nothing of the report's moment. Lives on the GUI thread, owned by
// the print page; its worker makes separate copies of the pages it keeps and writes those (nobody
// plays the kept pages), and its end waits for a write still running.
class PageCache : public QObject
{
    Q_OBJECT
public:
    explicit PageCache(const QString &folder, QObject *parent = nullptr);
    ~PageCache() override;

    const QString &folder() const { return cacheFolder; }
    // The cached page files of the layout in order; none when its first page is missing.
    QStringList pageFiles(const QString &layoutPath) const;
    // Whether the layout's first page file exists.
    bool hasFiles(const QString &layoutPath) const;
    // Whether the latest render kept is of this version of the layout.
    bool holdsLatest(const QString &layoutPath) const;
    const QList<LayoutRenderer::Page> &latestPages() const { return latest.pages; }
    // Whether the latest render of the layout showed nothing of the report's moment.
    bool isMomentFree(const QString &layoutPath) const;

    // Keeps a render of the layout as the latest and has a complete one written to the files; the
    // older files of an incomplete one go (they no longer show the present data).
    void keep(const QString &layoutPath, const LayoutRenderer::Result &result);
    // Forgets the latest render.
    void forgetLatest() { latest = {}; }
    // Removes the files of every layout not among layoutPaths.
    void keepOnly(const QStringList &layoutPaths);
    // Forgets the latest render and removes every file, once a write still running has landed.
    void dropAll();

signals:
    // The pages of the cache named key could not be written.
    void writeFailed(const QString &key, const QString &error);

private:
    void write(const QString &key, const QList<LayoutRenderer::Page> &pages);

    struct LatestRender
    {
        QString key;
        QList<LayoutRenderer::Page> pages;
    };
    const QString cacheFolder;
    LatestRender latest;
    QSet<QString> momentFreeKeys;
    QThreadPool writer;
};
