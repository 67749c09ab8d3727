/*
 * Keeps each run of hours as a compact Run and expands the runs into full periods on request. A
 * handle is the index of its Run, and stays good because runs are only appended; periods therefore
 * sorts a list of indexes and leaves the runs in place. Calling it changes nothing, so runs still
 * open can be ended afterwards.
 */
#include "AspectPeriodScan.h"

#include "Planet.h"

#include <algorithm>
#include <numeric>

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
    // Only between moving points are the nodes left out; a natal node with a moving one does make
    // a period.
    return !(transitToTransit && nodes);
}

int AspectPeriodScan::begin(const Aspect &aspect, qint64 at, qint64 order)
{
    // The caller must not hand this -1 to end, which uses the handle as an index unchecked.
    if (!makesPeriod(aspect))
        return -1;
    const auto same = [&aspect](const AspectDescription &definition) {
        return definition.id == aspect.id && definition.kind == aspect.kind
            && definition.colorClass == aspect.colorClass;
    };
    // Without a match the result equals definitions.size(), which is the index the definition gets
    // when it is appended next.
    int definition = int(std::find_if(definitions.cbegin(), definitions.cend(), same) - definitions.cbegin());
    if (definition == definitions.size())
        definitions.append(aspect);
    runs.push_back({order, at, -1, float(aspect.lon1), float(aspect.lon2), qint16(aspect.id1), qint16(aspect.id2),
                    qint16(definition)});
    return int(runs.size()) - 1;
}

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
        // Order values are compared only within one hour, where they restore the search order.
        return x.begin != y.begin ? x.begin < y.begin : x.order < y.order;
    });
    QList<AspectPeriod> list;
    list.reserve(int(sorted.size()));
    for (int index : sorted) {
        const Run &run = runs[size_t(index)];
        AspectPeriod period;
        static_cast<AspectDescription &>(period) = definitions.at(run.definition);
        period.lon1 = run.lon1;
        period.lon2 = run.lon2;
        period.id1 = run.id1;
        period.id2 = run.id2;
        period.begin = firstHour.addSecs(run.begin * hour);
        // The end is the last hour at which the aspect held, so a run from hour 2 to hour 5 lasts
        // 3 hours, and one seen at a single hour begins and ends at the same moment.
        period.end = firstHour.addSecs((run.end < 0 ? lastHour : run.end) * hour);
        list.append(period);
    }
    return list;
}
