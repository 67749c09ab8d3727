#pragma once

#include "AspectFinder.h"
#include "AspectPeriod.h"
#include "Calculation.h"
#include "Planet.h"

#include <QDateTime>
#include <QVarLengthArray>

#include <optional>

// Whether one period's aspect (its id, kind and colour class between points id1 and id2) holds at
// a moment, and by how many degrees of its orb: the margin by which the search for the period's
// edges steps. Moments are milliseconds since the epoch. Each point either moves with the probe
// or stands still at a position given once. Positions come from the calculation, which the probe
// only reads, or from the moving-point track where its longitudes tell the answer for certain.
// Made for one search, on that search's thread; the calculation, finder and track it is given
// must outlive it.
class AspectPeriodProbe
{
public:
    AspectPeriodProbe(const Calculation &calculation, const AspectFinder &finder, const AspectPeriod &period,
                      PeriodPairs pairs, double orb);

    // The first or second point stands at this position during the whole search.
    void holdFirst(const Planet &point) { heldFirst = point; }
    void holdSecond(const Planet &point) { heldSecond = point; }
    // Probes may be judged on the track's longitudes of the points it follows (none when null).
    void useTrack(MovingPointTrack *track) { this->track = track; }

    // Degrees left of the orb at t; negative when the aspect does not hold there. Asked for the
    // sign only, the answer may be any margin of the right sign.
    double margin(qint64 t, bool signOnly);
    // The fastest the two points can move apart, in degrees a minute.
    double fastestApartPerMinute() const;

private:
    // Whether the aspect holds at t, judged on the track's longitudes; false when the track
    // cannot tell it for certain.
    bool judgedOnTrack(qint64 t, bool *holds);
    // Terrestrial Time of t: the first moment judged on the track fixes delta T, which over the
    // years a period may last moves by seconds at most, nothing to the track's tolerance.
    double trackTime(qint64 t);
    // Whether the track may stand in for both points.
    bool bothOnTrack() const;

    const Calculation &calculation;
    const AspectFinder &finder;
    const AspectPeriod period;
    const PeriodPairs pairs;
    const double orb;
    std::optional<Planet> heldFirst;
    std::optional<Planet> heldSecond;
    MovingPointTrack *track = nullptr;
    // The kinds of the finder that are this period's aspect, and the pair's orbs.
    QVarLengthArray<float, aspectCount> pairOrbs;
    QVarLengthArray<int, aspectCount> periodKinds;
    qint64 knownSeconds = 0;
    double knownJulianDay = 0.0;
    double deltaT = 0.0;
    bool timeKnown = false;
};
