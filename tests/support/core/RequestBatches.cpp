/*
 * Runs batches of requests one after another, waiting between them until all creators are gone.
 */
#include "RequestBatches.h"

#include "EventWait.h"

#include <QList>

#include <algorithm>

bool runRequestBatches(int batches, int batchSize, const std::function<QPointer<ThreadCreate>(int batch, int index)> &start)
{
    for (int batch = 0; batch < batches; ++batch) {
        QList<QPointer<ThreadCreate>> creators;
        for (int i = 0; i < batchSize; ++i)
            creators << start(batch, i);
        // A QPointer turns null when its object is deleted, so a creator that is already gone
        // counts too.
        const auto allGone = [&creators] {
            return std::all_of(creators.cbegin(), creators.cend(), [](const auto &c) { return c.isNull(); });
        };
        if (!EventWait::until(allGone))
            return false;
    }
    return true;
}
