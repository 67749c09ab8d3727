/*
 * Finds aspects by plain arithmetic on tables copied from the definitions at construction; later
 * changes to those definitions do not reach it. Searching whole lists, testing a single pair and
 * measuring the clearance to an orb's edge all rest on the same two helpers, distanceOf() and
 * inside(), and on the same averaged orb, so their answers agree. After construction the tables
 * are only read.
 */
#include "AspectFinder.h"

#include "AspectDescriptionCommon.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <limits>

AspectFinder::AspectFinder(const AspectDescriptionCommon &definitions, bool majorAspects, bool minorAspects)
{
    const AspectOrbTable orbs = definitions.orbs();
    const QList<AspectDescription> all = definitions.aspects();
    for (const AspectDescription &definition : all) {
        const bool major = definition.kind == AspectDescription::Major;
        // Every kind other than Major follows the minor switch.
        if (!(major ? majorAspects : minorAspects))
            continue;
        Kind kind{definition, {}};
        const QMap<int, float> pointOrbs = orbs.value(definition.id);
        for (auto it = pointOrbs.cbegin(); it != pointOrbs.cend(); ++it) {
            if (it.key() < 0)
                continue; // no point has a negative id
            // Growing fills the gap with zeros: ids 0 and 3 make four slots, and 1 and 2 have orb
            // 0.
            if (it.key() >= kind.orbs.size())
                kind.orbs.resize(it.key() + 1);
            kind.orbs[it.key()] = it.value();
        }
        kinds.append(kind);
    }
}

float AspectFinder::orbOf(const Kind &kind, int id)
{
    return id >= 0 && id < kind.orbs.size() ? kind.orbs.at(id) : 0.0f;
}

QList<Aspect> AspectFinder::find(const QList<Planet> &first, const QList<Planet> &second, bool allowSameId) const
{
    QList<Aspect> found;
    if (kinds.isEmpty())
        return found;
    found.reserve(first.size() + second.size());
    // Single precision throughout, as the orb table holds its orbs. Each longitude is rounded on
    // its own, ahead of the pair loop: GCC 12 at -O2 vectorised the two roundings of a pair and
    // then stored the unrounded values in the aspect.
    const int kindCount = kinds.size();
    QVector<float> secondLongitudes;
    QVector<float> secondOrbs; // by point, then kind
    secondLongitudes.reserve(second.size());
    // One row of kindCount orbs per point: with 3 kinds, kind 1 of point 2 is at 2 * 3 + 1 = 7.
    secondOrbs.reserve(second.size() * kindCount);
    for (const Planet &q : second) {
        secondLongitudes.append(static_cast<float>(q.longitude));
        for (const Kind &kind : kinds)
            secondOrbs.append(orbOf(kind, q.id));
    }
    QVector<float> firstOrbs(kindCount);
    for (const Planet &p : first) {
        const float lon1 = static_cast<float>(p.longitude);
        for (int k = 0; k < kindCount; ++k)
            firstOrbs[k] = orbOf(kinds.at(k), p.id);
        for (int j = 0; j < second.size(); ++j) {
            const Planet &q = second.at(j);
            // Only equal ids are skipped. If both lists hold the same points, each aspect appears
            // twice, once from either side.
            if (!allowSameId && p.id == q.id)
                continue;
            const float lon2 = secondLongitudes.at(j);
            const float distance = distanceOf(lon1, lon2);
            for (int k = 0; k < kindCount; ++k) {
                const AspectDescription &definition = kinds.at(k).definition;
                const float orb = (firstOrbs.at(k) + secondOrbs.at(j * kindCount + k)) * 0.5f;
                // With orb 7 and angle 90, a distance of 95 lies 2 inside and holds; 97 gives 0
                // and does not. A zero orb therefore never holds. The loop goes on after a match,
                // since overlapping orbs can give one pair several aspects.
                if (inside(orb, distance, definition.angle) > 0.0) {
                    Aspect aspect;
                    // Fills the base part of the aspect with the whole definition; the pair's own
                    // fields follow.
                    static_cast<AspectDescription &>(aspect) = definition;
                    aspect.lon1 = lon1;
                    aspect.lon2 = lon2;
                    aspect.id1 = p.id;
                    aspect.id2 = q.id;
                    found.append(aspect);
                }
            }
        }
    }
    return found;
}

double AspectFinder::clearance(const Planet &p, const Planet &q, bool allowSameId) const
{
    double nearest = std::numeric_limits<double>::infinity();
    if (!allowSameId && p.id == q.id)
        return nearest;
    // Room for aspectCount orbs lies on the stack, which spares an allocation per pair.
    QVarLengthArray<float, aspectCount> orbs(kinds.size());
    pairOrbs(p.id, q.id, orbs.data());
    return clearance(orbs.constData(), static_cast<float>(p.longitude), static_cast<float>(q.longitude));
}

// `orbs` must have room for kindCount() values; swapping the ids gives the same result.
void AspectFinder::pairOrbs(int id1, int id2, float *orbs) const
{
    for (int k = 0; k < kinds.size(); ++k)
        orbs[k] = (orbOf(kinds.at(k), id1) + orbOf(kinds.at(k), id2)) * 0.5f;
}

double AspectFinder::clearanceAt(const float *orbs, float distance) const
{
    double nearest = std::numeric_limits<double>::infinity();
    for (int k = 0; k < kinds.size(); ++k) {
        // Measured anyway, an orb of 0 round 90 would report an edge 1 degree away at distance 89,
        // where nothing begins or ends.
        if (orbs[k] <= 0.0f)
            continue; // holds at no distance
        // inside() is negative beyond the orb: with orb 7 round 90, distances 95 and 99 give 2 and
        // -2, both 2 degrees from the edge at 97.
        nearest = std::min(nearest, std::fabs(inside(orbs[k], distance, kinds.at(k).definition.angle)));
    }
    return nearest;
}
