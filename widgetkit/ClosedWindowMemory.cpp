#include "ClosedWindowMemory.h"

#include "HeapRelease.h"

#include <QPixmapCache>

namespace ClosedWindowMemory {

void giveBack()
{
    // The style draws its controls' frames and gradients once and keeps the pictures (up to
    // 10 MB); the main window draws through the scene graph and needs none of them.
    QPixmapCache::clear();
    HeapRelease::startInBackground();
}

} // namespace ClosedWindowMemory
