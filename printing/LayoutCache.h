#pragma once

#include "LayoutRenderer.h"

#include <QList>
#include <QString>
#include <QStringList>

// The files of the print page's cache of rendered layouts (PageCache owns it during a run): each
// printed page of a layout is one SVG file in the cache folder. The first page's file is named
// by the 32 hexadecimal digits of the MD5 digest of the layout's path followed by its
// modification time ("hhmmssddMMyyyy"); page n (from 2 on) adds "." and n. Saving a layout
// changes its time and so its files' names; the files of a layout no longer listed, or of an
// older version of one, are stale. Plain functions; any thread (the print page writes its cache
// on a worker).
namespace LayoutCache {

// dataLocation() + "/chartCashe/".
QString folder();
// The digest naming the cache of the layout file at layoutPath; empty for an empty path.
QString key(const QString &layoutPath);
// The file of page `page` (0 the first) of the layout's cache in cacheFolder.
QString pageFile(const QString &cacheFolder, const QString &layoutPath, int page);
// The file of page `page` of the cache named cacheKey (the key of its layout).
QString pageFileOfKey(const QString &cacheFolder, const QString &cacheKey, int page);
// The cached pages of the layout in order: none when the first page's file is missing.
QStringList pages(const QString &cacheFolder, const QString &layoutPath);
// Removes the layout's cached pages, the first one first, so that no part is taken for a whole.
void remove(const QString &cacheFolder, const QString &layoutPath);
// Removes every entry of cacheFolder that is no page of the layouts at layoutPaths.
void clean(const QString &cacheFolder, const QStringList &layoutPaths);
// Writes the pages of a complete render (LayoutRenderer) as the cache named cacheKey, the later
// pages before the first, each beside its file and renamed over it. The error for the user;
// empty when written.
QString write(const QString &cacheFolder, const QString &cacheKey, const QList<LayoutRenderer::Page> &pages);

}
