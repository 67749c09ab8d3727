#include "ClosedWindowMemory.h"

#include <QPixmapCache>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ClosedWindowMemory {

void giveBack()
{
    // The style draws its controls' frames and gradients once and keeps the pictures (up to
    // 10 MB); the main window draws through the scene graph and needs none of them.
    QPixmapCache::clear();
#ifdef __GLIBC__
    malloc_trim(0);
#endif
}

} // namespace ClosedWindowMemory
