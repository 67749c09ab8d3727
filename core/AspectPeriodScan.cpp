#include "AspectPeriodScan.h"

#include "Planet.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr qint64 hour = 3600;

// One aspect between two points: the point ids and the definition's id, kind and colour class.
quint64 keyOf(const Aspect &aspect)
{
    return (quint64(quint16(aspect.id1)) << 48) | (quint64(quint16(aspect.id2)) << 32)
        | (quint64(quint16(aspect.id)) << 16) | (quint64(quint8(aspect.kind)) << 8) | quint8(aspect.colorClass);
}

bool isAngle(int id)
{
    return id == PointId::Ascendant || id == PointId::Midheaven;
}

} // namespace

AspectPeriodScan::AspectPeriodScan(bool transitToTransit)
    : m_transitToTransit(transitToTransit)
{
}

bool AspectPeriodScan::makesPeriod(const Aspect &aspect) const
{
    if (isAngle(aspect.id1) || isAngle(aspect.id2))
        return false;
    const bool nodes = (aspect.id1 == PointId::AscendingNode && aspect.id2 == PointId::DescendingNode)
        || (aspect.id1 == PointId::DescendingNode && aspect.id2 == PointId::AscendingNode);
    return !(m_transitToTransit && nodes);
}

void AspectPeriodScan::add(const QList<Aspect> &aspects, const QDateTime &t)
{
    const bool follows = m_last.isValid() && m_last.addSecs(hour) == t;
    m_nowOpen.clear();
    for (const Aspect &aspect : aspects) {
        if (!makesPeriod(aspect))
            continue;
        const quint64 key = keyOf(aspect);
        const auto previous = std::lower_bound(m_open.cbegin(), m_open.cend(), std::make_pair(key, 0),
                                               [](const auto &a, const auto &b) { return a.first < b.first; });
        if (follows && previous != m_open.cend() && previous->first == key) {
            m_periods[previous->second].end = t;
            m_nowOpen.emplace_back(key, previous->second);
            continue;
        }
        AspectPeriod period;
        static_cast<Aspect &>(period) = aspect;
        period.begin = t;
        period.end = t;
        m_periods.append(period);
        m_nowOpen.emplace_back(key, m_periods.size() - 1);
    }
    // An aspect found twice in one hour leaves open the period of the last of them.
    std::stable_sort(m_nowOpen.begin(), m_nowOpen.end(), [](const auto &a, const auto &b) { return a.first < b.first; });
    auto kept = m_nowOpen.begin();
    for (auto it = m_nowOpen.begin(); it != m_nowOpen.end(); ++it) {
        const auto next = std::next(it);
        if (next == m_nowOpen.end() || next->first != it->first)
            *kept++ = *it;
    }
    m_nowOpen.erase(kept, m_nowOpen.end());
    std::swap(m_open, m_nowOpen);
    m_last = t;
}
