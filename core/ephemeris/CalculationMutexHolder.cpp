#include "CalculationMutexHolder.h"

#include <QDebug>

#include <mutex>

namespace {
// Temporary calculations (a person's Sun sign) are built and destroyed on worker threads while
// others live on the GUI thread, so the use count needs a guard of its own.
std::mutex useCountGuard;
CalculationMutexHolder *holder = nullptr;
int useCount = 0;
} // namespace

QMutex *CalculationMutexHolder::acquire()
{
    std::lock_guard<std::mutex> guard(useCountGuard);
    if (useCount == 0)
        holder = new CalculationMutexHolder;
    ++useCount;
    return &holder->mutex;
}

void CalculationMutexHolder::release()
{
    std::lock_guard<std::mutex> guard(useCountGuard);
    if (useCount <= 0)
        return;
    if (--useCount == 0) {
        qDebug() << "freeInstance()";
        delete holder;
        holder = nullptr;
    }
}

int CalculationMutexHolder::uses()
{
    std::lock_guard<std::mutex> guard(useCountGuard);
    return useCount;
}
