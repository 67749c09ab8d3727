/*
 * Serves image tags from a cache keyed by layout name, image cache key and scale values; a miss
 * goes to ReadingPictures::imageTag and the result is kept. The counters change only on a miss,
 * under the same lock as the cache.
 */
#include "LayoutPictureCache.h"

#include "ReadingPictures.h"

#include <QCoreApplication>
#include <QMutexLocker>
#include <QThread>

LayoutPictureCache::Tag LayoutPictureCache::tag(const QString &layoutName, const QImage &picture,
                                                const ReadingScale &scale)
{
    if (picture.isNull())
        return {};
    // The image's cache key names its pixels: a layout read again or edited brings new keys.
    const QString key = layoutName + QLatin1Char('\n') + QString::number(picture.cacheKey()) + QLatin1Char(' ')
        + QString::number(scale.format) + QLatin1Char(' ') + QString::number(scale.ppp) + QLatin1Char(' ')
        + QString::number(double(scale.scaleSystem));
    QMutexLocker lock(&mutex);
    if (const Tag *kept = tags.object(key))
        return *kept;
    Tag fresh;
    fresh.html = ReadingPictures::imageTag(picture, scale, &fresh.size);
    ++made;
    const QCoreApplication *application = QCoreApplication::instance();
    if (application && QThread::currentThread() == application->thread())
        ++madeOnMain;
    // The cost is the text's size in bytes. QCache owns the copy and deletes it at once if it
    // alone exceeds the limit, so the local one is returned.
    tags.insert(key, new Tag(fresh), fresh.html.size() * int(sizeof(QChar)));
    return fresh;
}

int LayoutPictureCache::madeCount() const
{
    QMutexLocker lock(&mutex);
    return made;
}

int LayoutPictureCache::madeOnMainThread() const
{
    QMutexLocker lock(&mutex);
    return madeOnMain;
}
