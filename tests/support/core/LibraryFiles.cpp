/*
 * Asks the ephemeris library whether a range of file slots, 0 to 4 for all, has a file open on the
 * calling thread.
 */
#include "LibraryFiles.h"

#include "CalculationMutexHolder.h"

#include <QMutexLocker>

#include <swephexp.h>

namespace {
constexpr int slotCount = 5;

bool anyOpen(int firstSlot, int lastSlot)
{
    QMutex *mutex = CalculationMutexHolder::acquire();
    bool open = false;
    {
        QMutexLocker lock(mutex);
        for (int slot = firstSlot; slot <= lastSlot; ++slot) {
            double start = 0;
            double end = 0;
            int number = 0;
            open = open || swe_get_current_file_data(slot, &start, &end, &number) != nullptr;
        }
    }
    // The inner block has already unlocked the mutex here; it must not be held when its use is
    // given back.
    CalculationMutexHolder::release();
    return open;
}
} // namespace

bool LibraryFiles::openOnThisThread(int slot)
{
    return anyOpen(slot, slot);
}

bool LibraryFiles::anyOpenOnThisThread()
{
    return anyOpen(0, slotCount - 1);
}
