/*
 * Queues one malloc_trim(0) on Qt's global thread pool; without glibc it does nothing.
 */
#include "HeapRelease.h"

#include <QRunnable>
#include <QThreadPool>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace HeapRelease {

void startInBackground()
{
#ifdef __GLIBC__
    QThreadPool::globalInstance()->start(QRunnable::create([] { malloc_trim(0); }));
#endif
}

} // namespace HeapRelease
