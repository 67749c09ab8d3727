#pragma once

#include "Planet.h"

#include <QList>

#include <functional>
#include <vector>

class AspectFinder;
class AspectPeriodScan;

// Which aspects hold at each whole hour of a range, followed pair by pair. A pair stays clear of
// every edge of every enabled orb by some degrees; at the fastest its two points can move
// apart, none of its aspects can begin or end for so many hours, and the pair is looked at again
// only at the first hour at which one could. The aspects that begin and end are handed to an
// AspectPeriodScan in the order a look at every pair every hour would find them, so the periods
// come out the same as from such a look.
//
// With fixed points (a natal chart) the pairs are each fixed point with each moving point, a
// point aspecting its namesake too; without, every two moving points, from the earlier of them
// in the list: the same aspect from the later one, which an hour's look at all pairs finds
// after it at the same hours, is left out. The caller gives the moving points' longitudes at each look: an estimate, or the
// library's own where the estimate stands too near an orb edge to decide. A plain value of one
// search's thread; the finder must outlive it.
class AspectHourScan
{
public:
    // Longitude of moving point `index` (in the list given at construction) at `hour`: the
    // library's own when exactWanted, else one that may be off by up to half of
    // MovingPointTrack::tolerance; *exact tells which one it is.
    using Longitude = std::function<double(int index, qint64 hour, bool exactWanted, bool *exact)>;

    AspectHourScan(const AspectFinder &finder, const QList<Planet> &fixed, const QList<Planet> &moving);

    // Looks at every pair due at `hour` (all of them at the first look) and tells periods which
    // aspects begin at this hour and which held last at the hour before. Returns the next hour
    // at which a pair is due.
    qint64 look(qint64 hour, const Longitude &longitude, AspectPeriodScan &periods);

private:
    struct Pair
    {
        int first = 0;  // index among the fixed points, or among the moving ones without them
        int second = 0; // index among the moving points
        double degreesPerDay = 0.0; // how fast the distance can change
        qint64 due = 0;
    };
    void lookAt(int pairIndex, qint64 hour, const Longitude &longitude, AspectPeriodScan &periods);
    void change(int pairIndex, int kind, bool holds, float lon1, float lon2, qint64 hour, AspectPeriodScan &periods);
    // The last hour, from `hour` on, through which a pair clear by `clearance` degrees keeps its
    // aspects, the distance changing by at most `degreesPerDay`.
    static qint64 clearThrough(qint64 hour, double clearance, double degreesPerDay);

    const AspectFinder &finder;
    const QList<Planet> fixed;
    const QList<Planet> moving;
    const int kinds;
    std::vector<Pair> pairs;
    std::vector<float> orbs; // by pair, then kind
    std::vector<int> open;   // by pair and kind: the period handle, -1 when not holding
};
