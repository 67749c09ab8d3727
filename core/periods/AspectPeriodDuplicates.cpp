/*
 * Filters mirrored periods in one pass and balances the bands as it goes. Each period is reduced
 * to an Identity that ignores the order of its pair, and a set of those decides what is kept.
 * Turning a pair depends on the counts of the periods kept before it, so the outcome depends on
 * the order of the list.
 */
#include "AspectPeriodDuplicates.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace {

// A pair in either order, the aspect and the hours: what a period and its mirror share.
struct Identity
{
    int lowId;
    int highId;
    int aspect;
    int kind;
    int colorClass;
    qint64 begin;
    qint64 end;

    bool operator==(const Identity &o) const
    {
        return lowId == o.lowId && highId == o.highId && aspect == o.aspect && kind == o.kind
            && colorClass == o.colorClass && begin == o.begin && end == o.end;
    }
};

// Built only from fields that operator== compares, so equal identities hash alike; collisions are
// settled by the comparison.
uint qHash(const Identity &identity, uint seed = 0)
{
    seed = ::qHash(identity.lowId, seed) ^ (::qHash(identity.highId, seed) << 1);
    seed ^= ::qHash(identity.aspect * 8 + identity.kind * 4 + identity.colorClass, seed);
    return seed ^ ::qHash(identity.begin, seed) ^ (::qHash(identity.end, seed) << 2);
}

Identity identityOf(const AspectPeriod &period)
{
    return {std::min(period.id1, period.id2), std::max(period.id1, period.id2), period.id, period.kind,
            period.colorClass, period.begin.toMSecsSinceEpoch(), period.end.toMSecsSinceEpoch()};
}

} // namespace

namespace AspectPeriodDuplicates {

QList<AspectPeriod> removeMirrored(const QList<AspectPeriod> &scanned, bool transitToTransit)
{
    if (!transitToTransit || scanned.isEmpty())
        return scanned;

    QList<AspectPeriod> kept;
    QSet<Identity> seen;
    QHash<int, int> count; // periods so far per band
    kept.append(scanned.first());
    seen.insert(identityOf(scanned.first()));
    count[scanned.first().id1] = 1;
    for (int i = 1; i < scanned.size(); ++i) {
        AspectPeriod period = scanned.at(i);
        const Identity identity = identityOf(period);
        if (seen.contains(identity))
            continue;
        seen.insert(identity);
        // On a tie the pair keeps its order. After a first period 0-1, a period 0-2 finds counts 1
        // and 0 and becomes 2-0; a following 1-2 finds 0 and 1 and stays.
        if (count.value(period.id1) > count.value(period.id2)) {
            std::swap(period.id1, period.id2);
            std::swap(period.lon1, period.lon2);
        }
        ++count[period.id1];
        kept.append(period);
    }
    return kept;
}

} // namespace AspectPeriodDuplicates
