/*
 * Collects runs of an aspect as whole hours counted from the first hour, then turns them into
 * dated periods. begin() opens a run and hands out its index, end() closes it by that index, and
 * periods() sorts and converts them.
 */
#include "AspectPeriodScan.h"

#include "Planet.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

constexpr qint64 hour = 3600;

bool isAngle(int id)
{
    return id == PointId::Ascendant || id == PointId::Midheaven;
}

} // namespace

AspectPeriodScan::AspectPeriodScan(bool betweenMoving, const QDateTime &first)
    : transitToTransit(betweenMoving), firstHour(first)
{
}

bool AspectPeriodScan::makesPeriod(const Aspect &aspect) const
{
    if (isAngle(aspect.id1) || isAngle(aspect.id2))
        return false;
    const bool nodes = (aspect.id1 == PointId::AscendingNode && aspect.id2 == PointId::DescendingNode)
        || (aspect.id1 == PointId::DescendingNode && aspect.id2 == PointId::AscendingNode);
    return !(transitToTransit && nodes);
}

int AspectPeriodScan::begin(const Aspect &aspect, qint64 at, qint64 order)
{
    if (!makesPeriod(aspect))
        return -1;
    runs.push_back({aspect, order, at, -1});
    return int(runs.size()) - 1;
}

// The handle indexes runs directly, so the -1 that begin() gives for a refused aspect must not be
// passed here.
void AspectPeriodScan::end(int handle, qint64 at)
{
    runs[size_t(handle)].end = at;
}

QList<AspectPeriod> AspectPeriodScan::periods(qint64 lastHour) const
{
    std::vector<int> sorted(runs.size());
    std::iota(sorted.begin(), sorted.end(), 0);
    std::stable_sort(sorted.begin(), sorted.end(), [this](int a, int b) {
        const Run &x = runs[size_t(a)];
        const Run &y = runs[size_t(b)];
        // Runs that began at the same hour follow their order value, whatever order begin() was
        // called in.
        return x.begin != y.begin ? x.begin < y.begin : x.order < y.order;
    });
    QList<AspectPeriod> list;
    list.reserve(int(sorted.size()));
    for (int index : sorted) {
        const Run &run = runs[size_t(index)];
        AspectPeriod period;
        static_cast<Aspect &>(period) = run.aspect;
        period.begin = firstHour.addSecs(run.begin * hour);
        // A negative end marks a run still open, which then lasts to lastHour.
        period.end = firstHour.addSecs((run.end < 0 ? lastHour : run.end) * hour);
        list.append(period);
    }
    return list;
}
