/*
 * Finds which aspects join the points of two lists, and how far a pair stands from gaining or
 * losing one. The constructor reduces the definitions and their orb table to a list of enabled
 * kinds, with orbs indexed by point id. find() tests pairs against that list, and clearance()
 * measures the distance to the nearest edge of an orb in it. The two must round and compare alike,
 * because AspectScanPlan skips hours on the strength of clearance().
 */
#include "AspectFinder.h"

#include "AspectDescriptionCommon.h"

#include <algorithm>
#include <cmath>
#include <limits>

AspectFinder::AspectFinder(const AspectDescriptionCommon &definitions, bool majorAspects, bool minorAspects)
{
    const AspectOrbTable orbs = definitions.orbs();
    const QList<AspectDescription> all = definitions.aspects();
    for (const AspectDescription &definition : all) {
        const bool major = definition.kind == AspectDescription::Major;
        if (!(major ? majorAspects : minorAspects))
            continue;
        Kind kind{definition, {}};
        const QMap<int, float> pointOrbs = orbs.value(definition.id);
        for (auto it = pointOrbs.cbegin(); it != pointOrbs.cend(); ++it) {
            if (it.key() < 0)
                continue; // no point has a negative id
            // Growing fills the gaps with zeros: ids 0 and 3 alone give four entries, of which 1
            // and 2 hold no orb.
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
            if (!allowSameId && p.id == q.id)
                continue;
            const float lon2 = secondLongitudes.at(j);
            float distance = std::fabs(lon1 - lon2);
            // The shorter way round the circle: 350 and 10 degrees differ by 340 but lie 20 apart.
            // This needs both longitudes within 0 to 360.
            if (distance > 180.0f)
                distance = 360.0f - distance;
            for (int k = 0; k < kindCount; ++k) {
                const AspectDescription &definition = kinds.at(k).definition;
                // The pair's orb is the mean of both: 8 and 6 give 7, so a 90 degree aspect holds
                // at 96.5 but not at exactly 97. A mean of 0 holds nowhere.
                const float orb = (firstOrbs.at(k) + secondOrbs.at(j * kindCount + k)) * 0.5f;
                if (orb > std::fabs(distance - definition.angle)) {
                    Aspect aspect;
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
    // The distance exactly as find() computes it.
    const float lon1 = static_cast<float>(p.longitude);
    const float lon2 = static_cast<float>(q.longitude);
    float distance = std::fabs(lon1 - lon2);
    if (distance > 180.0f)
        distance = 360.0f - distance;
    for (const Kind &kind : kinds) {
        const float orb = (orbOf(kind, p.id) + orbOf(kind, q.id)) * 0.5f;
        if (orb <= 0.0f)
            continue; // holds at no distance
        // The outer absolute value covers both sides of the edge. With orb 7 around 90 degrees, a
        // distance of 80 is 3 outside the edge at 83, and 88 is 5 inside it.
        nearest = std::min(nearest, std::fabs(orb - std::fabs(distance - kind.definition.angle)));
    }
    return nearest;
}
