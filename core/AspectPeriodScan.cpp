#include "AspectPeriodScan.h"

#include "Planet.h"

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
    QHash<quint64, int> open;
    for (const Aspect &aspect : aspects) {
        if (!makesPeriod(aspect))
            continue;
        const quint64 key = keyOf(aspect);
        const auto previous = follows ? m_open.constFind(key) : m_open.constEnd();
        if (previous != m_open.constEnd()) {
            m_periods[*previous].end = t;
            open.insert(key, *previous);
            continue;
        }
        AspectPeriod period;
        static_cast<Aspect &>(period) = aspect;
        period.begin = t;
        period.end = t;
        m_periods.append(period);
        open.insert(key, m_periods.size() - 1);
    }
    m_open = open;
    m_last = t;
}
