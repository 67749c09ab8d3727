#pragma once

#include "Aspect.h"
#include "Planet.h"

#include <QList>
#include <QVector>

#include <cmath>

class AspectDescriptionCommon;

// The aspect definitions of the enabled kinds with each point's orb for them, laid out once so
// that a search that looks for aspects many times (every hour of a long range) does no lookup
// in the orb table per pair. A plain value, built and used on any one thread.
class AspectFinder
{
public:
    AspectFinder(const AspectDescriptionCommon &definitions, bool majorAspects, bool minorAspects);

    // Every point of first against every point of second, in list order, then definition order;
    // pairs of the same id are skipped unless allowSameId. The orb of a pair is the mean of the
    // two points' orbs, a point missing from the table bringing 0.
    QList<Aspect> find(const QList<Planet> &first, const QList<Planet> &second, bool allowSameId) const;
    // How many degrees the distance of p and q is, as find() measures it, from the nearest
    // edge of an orb in which a definition holds: no aspect between them begins or ends before
    // their distance has changed by so much. Infinite for a pair find() skips or would never
    // find an aspect for.
    double clearance(const Planet &p, const Planet &q, bool allowSameId) const;

    // The same tests one pair at a time, for a search that follows pairs on their own: kinds in
    // definition order, the orbs of a pair of point ids laid out once in `orbs` (kindCount() of
    // them), longitudes rounded to single precision as find() rounds them.
    int kindCount() const { return kinds.size(); }
    const AspectDescription &definition(int kind) const { return kinds.at(kind).definition; }
    void pairOrbs(int id1, int id2, float *orbs) const;
    bool holds(int kind, float orb, float lon1, float lon2) const { return holdsAt(kind, orb, distanceOf(lon1, lon2)); }
    double clearance(const float *orbs, float lon1, float lon2) const { return clearanceAt(orbs, distanceOf(lon1, lon2)); }
    // The same from the pair's distance, distanceOf(lon1, lon2), measured once for all kinds.
    bool holdsAt(int kind, float orb, float distance) const
    {
        return inside(orb, distance, kinds.at(kind).definition.angle) > 0.0;
    }
    double clearanceAt(const float *orbs, float distance) const;
    // The distance of two longitudes as every test here measures it, 0-180.
    static float distanceOf(float lon1, float lon2)
    {
        const float distance = std::fabs(lon1 - lon2);
        return distance > 180.0f ? 360.0f - distance : distance;
    }

private:
    struct Kind
    {
        AspectDescription definition;
        QVector<float> orbs; // by point id; an id beyond the end has no orb
    };
    static float orbOf(const Kind &kind, int id);
    // How far `distance` lies inside an orb of `orb` degrees round `angle`: positive where it
    // holds.
    static double inside(float orb, float distance, double angle) { return orb - std::fabs(distance - angle); }

    QVector<Kind> kinds;
};
