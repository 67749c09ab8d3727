#pragma once

#include "CalculateCommon.h"

#include <atomic>

// Whether a worker announced its end only after its result: both are seen on the worker's own
// thread, in the order of emission.
class FinishOrder
{
public:
    template <typename Worker, typename Result>
    FinishOrder(Worker *worker, Result result)
    {
        QObject::connect(worker, result, worker, [this] { emitted = true; }, Qt::DirectConnection);
        QObject::connect(worker, &CalculateCommon::finished, worker, [this] { endedAfterResult = emitted.load(); },
                         Qt::DirectConnection);
    }
    FinishOrder(const FinishOrder &) = delete;
    FinishOrder &operator=(const FinishOrder &) = delete;

    bool finishedAfterResult() const { return endedAfterResult; }

private:
    std::atomic<bool> emitted{false};
    std::atomic<bool> endedAfterResult{false};
};
