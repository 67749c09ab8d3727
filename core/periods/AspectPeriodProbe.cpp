/*
 * Measures how far inside its orb one aspect stands at a moment, using the track where that is
 * enough. When only the sign is wanted, margin asks judgedOnTrack first; that declines if a point
 * cannot be taken from the track or the distance lies too near an orb edge. The calculation and
 * the finder then decide. The Julian day and delta T found at the first track probe are shared by
 * the later ones.
 */
#include "AspectPeriodProbe.h"

#include "Calculation.h"
#include "MovingPointTrack.h"
#include "PointMotion.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double secondsPerDay = 86400.0;
constexpr double minutesPerDay = 24.0 * 60.0;
} // namespace

AspectPeriodProbe::AspectPeriodProbe(const Calculation &calculation, const AspectFinder &finder,
                                     const AspectPeriod &period, PeriodPairs pairs, double orb)
    : calculation(calculation),
      finder(finder),
      period(period),
      pairs(pairs),
      orb(orb),
      pairOrbs(finder.kindCount())
{
    finder.pairOrbs(period.id1, period.id2, pairOrbs.data());
    for (int k = 0; k < finder.kindCount(); ++k) {
        const AspectDescription &definition = finder.definition(k);
        // The same three fields pick the match in margin, so both ways judge the same aspect. If
        // no kind matches, the track's answer is that it does not hold.
        if (definition.id == period.id && definition.kind == period.kind && definition.colorClass == period.colorClass)
            periodKinds.append(k);
    }
}

double AspectPeriodProbe::margin(qint64 t, bool signOnly)
{
    bool holds = false;
    // The track gives only a yes or no; 0.0 and -1.0 carry the sign and are not degrees to be
    // weighed against a step.
    if (signOnly && judgedOnTrack(t, &holds))
        return holds ? 0.0 : -1.0;
    const QDateTime utc = QDateTime::fromMSecsSinceEpoch(t, Qt::UTC);
    const Planet one = heldFirst ? *heldFirst : calculation.pointAt(period.id1, utc);
    const Planet two = heldSecond ? *heldSecond : calculation.pointAt(period.id2, utc);
    // Across two charts a point may aspect its namesake; within one it may not.
    const QList<Aspect> candidates = finder.find({one}, {two}, pairs == PeriodPairs::TransitToNatal);
    const auto match = std::find_if(candidates.cbegin(), candidates.cend(), [this](const Aspect &candidate) {
        return candidate.id == period.id && candidate.kind == period.kind && candidate.colorClass == period.colorClass;
    });
    if (match == candidates.cend())
        return -1.0;
    // The distance as the aspect search measured it, from the longitudes it compared.
    double distance = std::fabs(match->lon1 - match->lon2);
    // Longitudes 355 and 5 differ by 350 but lie 10 degrees apart.
    if (distance > 180.0)
        distance = 360.0 - distance;
    // The finder has already said that the aspect holds, so a rounding remainder below zero must
    // not turn the sign. An orb of 6, an angle of 90 and a distance of 92 leave 4.
    return std::max(0.0, orb - std::fabs(distance - match->angle));
}

// An upper bound: the second point's speed is counted even when it is held. Top speeds of 14.4 and
// 1.44 degrees a day give 15.84 / 1440 = 0.011 degrees a minute.
double AspectPeriodProbe::fastestApartPerMinute() const
{
    const double firstMotion = heldFirst ? 0.0 : PointMotion::fastestDegreesPerDay(period.id1);
    return (firstMotion + PointMotion::fastestDegreesPerDay(period.id2)) / minutesPerDay;
}

bool AspectPeriodProbe::bothOnTrack() const
{
    if (!track || heldSecond || !MovingPointTrack::follows(period.id2))
        return false;
    // A natal point that moves with the probe is left to the library.
    return heldFirst || (pairs == PeriodPairs::MovingPoints && MovingPointTrack::follows(period.id1));
}

double AspectPeriodProbe::trackTime(qint64 t)
{
    // Whole seconds are enough here; the milliseconds are dropped.
    const qint64 seconds = t / 1000;
    if (!timeKnown) {
        knownJulianDay = calculation.julianDay(QDateTime::fromMSecsSinceEpoch(t, Qt::UTC));
        knownSeconds = seconds;
        deltaT = calculation.terrestrialTime(knownJulianDay) - knownJulianDay;
        timeKnown = true;
    }
    // The difference may be negative, as the search also steps back: 43200 seconds earlier is half
    // a day less.
    return knownJulianDay + double(seconds - knownSeconds) / secondsPerDay + deltaT;
}

bool AspectPeriodProbe::judgedOnTrack(qint64 t, bool *holds)
{
    if (!bothOnTrack())
        return false;
    const double julianDayTT = trackTime(t);
    Planet one = heldFirst ? *heldFirst : Planet();
    Planet two;
    // The track can fail to give a position, which also leaves the moment to the calculation.
    if ((!heldFirst && !track->at(period.id1, julianDayTT, &one)) || !track->at(period.id2, julianDayTT, &two))
        return false;
    const float distance =
        AspectFinder::distanceOf(static_cast<float>(one.longitude), static_cast<float>(two.longitude));
    if (finder.clearanceAt(pairOrbs.constData(), distance) <= MovingPointTrack::tolerance)
        return false;
    *holds = std::any_of(periodKinds.cbegin(), periodKinds.cend(),
                         [&](int k) { return finder.holdsAt(k, pairOrbs[k], distance); });
    return true;
}
