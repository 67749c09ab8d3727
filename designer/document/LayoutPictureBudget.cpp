/*
 * Keeps a per-thread chain of budgets: making one puts it on top and destroying it puts the one
 * before back, so budgets must go in reverse order of their making.
 */
#include "LayoutPictureBudget.h"

namespace {
thread_local LayoutPictureBudget *current = nullptr;
}

LayoutPictureBudget::LayoutPictureBudget()
    : outer(current)
{
    current = this;
}

LayoutPictureBudget::~LayoutPictureBudget()
{
    current = outer;
}

bool LayoutPictureBudget::sidesFit(int width, int height)
{
    return width <= maxPictureSide && height <= maxPictureSide;
}

bool LayoutPictureBudget::take(int width, int height)
{
    // Negative sides count as 0 and take nothing; 1000 x 500 takes 2,000,000 bytes.
    const qint64 bytes = qint64(qMax(width, 0)) * qMax(height, 0) * 4;
    if (bytes > maxPictureBytes || (current && bytes > current->left)) {
        if (current)
            current->over = true;
        return false;
    }
    if (current)
        current->left -= bytes;
    return true;
}
