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

bool LayoutPictureBudget::take(int width, int height)
{
    if (!current)
        return true;
    const qint64 bytes = qint64(qMax(width, 0)) * qMax(height, 0) * 4;
    if (bytes > current->left) {
        current->over = true;
        return false;
    }
    current->left -= bytes;
    return true;
}
