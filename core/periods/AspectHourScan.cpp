/*
 * Finds the hours at which aspects begin and end while passing over pairs that cannot have changed
 * yet. The constructor lays out the pairs, with their orbs and open handles in flat arrays indexed
 * by pair times kind count plus kind. A look visits the due pairs, reports the differences between
 * what holds now and the open handles, and derives each pair's next due hour from its clearance.
 * Looks must go forward in time, skip no hour that look returned, and pass the same
 * AspectPeriodScan throughout, since the handles belong to it.
 */
#include "AspectHourScan.h"

#include "AspectFinder.h"
#include "AspectPeriodScan.h"
#include "MovingPointTrack.h"
#include "PointMotion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// More than the single-precision rounding of two longitudes and their distance can take off
// the clearance the finder's own test would see.
constexpr double roundingSlack = 1e-3;
// As the largest value it loses every std::min against a real hour, so look returns it only when
// no pair is due again.
constexpr qint64 never = std::numeric_limits<qint64>::max();

} // namespace

AspectHourScan::AspectHourScan(const AspectFinder &aspectFinder, const QList<Planet> &fixedPoints,
                               const QList<Planet> &movingPoints)
    : finder(aspectFinder), fixed(fixedPoints), moving(movingPoints), kinds(aspectFinder.kindCount())
{
    const auto add = [this](int first, int second, int firstId, double degreesPerDay) {
        // Until the push_back the new pair's index is still pairs.size(), so its orbs have to be
        // written first. With 10 kinds the third pair fills places 20 to 29.
        orbs.resize(orbs.size() + size_t(kinds));
        finder.pairOrbs(firstId, moving.at(second).id, orbs.data() + pairs.size() * size_t(kinds));
        pairs.push_back({first, second, degreesPerDay, 0});
    };
    if (!fixed.isEmpty()) {
        for (int f = 0; f < fixed.size(); ++f) {
            for (int m = 0; m < moving.size(); ++m)
                add(f, m, fixed.at(f).id, PointMotion::fastestDegreesPerDay(moving.at(m).id));
        }
    } else {
        // Among the moving points a point never aspects one of its own id.
        for (int i = 0; i < moving.size(); ++i) {
            // Two moving points can approach each other from both sides, so their top speeds add
            // up.
            for (int j = i + 1; j < moving.size(); ++j) {
                if (moving.at(i).id != moving.at(j).id)
                    add(i, j, moving.at(i).id, PointMotion::fastestDegreesPerDay(moving.at(i).id)
                                                   + PointMotion::fastestDegreesPerDay(moving.at(j).id));
            }
        }
    }
    open.assign(pairs.size() * size_t(kinds), -1);
}

// With 2.5 hours of clearance at hour 10 the result is 10 + 3 - 1 = 12, and the pair is due at 13.
// Exactly 2 hours give 11, because the edge may be reached when the second hour is up.
qint64 AspectHourScan::clearThrough(qint64 hour, double clearance, double degreesPerDay)
{
    // The clearance may be the estimates' one.
    const double hours = (clearance - MovingPointTrack::tolerance - roundingSlack) / (degreesPerDay / 24.0);
    if (!(hours > 1.0)) // also a point without a bound, which makes hours 0 or not a number
        return hour;
    // Also catches the infinity that a speed of 0 produces, before the cast to qint64, which is
    // undefined for values out of range.
    if (hours > 1e12)
        return never;
    // Clear while fewer than `hours` hours have passed.
    return hour + qint64(std::ceil(hours)) - 1;
}

qint64 AspectHourScan::look(qint64 hour, const Longitude &longitude, AspectPeriodScan &periods)
{
    qint64 next = never;
    for (int p = 0; p < int(pairs.size()); ++p) {
        // Due hours start at 0, so a first look at hour 0 takes in every pair.
        if (pairs[size_t(p)].due <= hour)
            lookAt(p, hour, longitude, periods);
        next = std::min(next, pairs[size_t(p)].due);
    }
    return next;
}

void AspectHourScan::lookAt(int pairIndex, qint64 hour, const Longitude &longitude, AspectPeriodScan &periods)
{
    Pair &pair = pairs[size_t(pairIndex)];
    const float *pairOrbs = orbs.data() + size_t(pairIndex) * size_t(kinds);
    const bool natal = !fixed.isEmpty();
    // A fixed point's longitude is given, so it counts as exact and is not asked for again.
    bool firstExact = natal;
    bool secondExact = false;
    double lon1 = natal ? fixed.at(pair.first).longitude : longitude(pair.first, hour, false, &firstExact);
    double lon2 = longitude(pair.second, hour, false, &secondExact);
    float distance = AspectFinder::distanceOf(float(lon1), float(lon2));
    double clearance = finder.clearanceAt(pairOrbs, distance);
    // An estimate decides only where being off changes nothing.
    if (clearance <= MovingPointTrack::tolerance && !(firstExact && secondExact)) {
        // Two estimates, each off by up to half the tolerance, can together shift the distance by
        // the whole of it. Only the points that were estimated are asked for again.
        if (!firstExact)
            lon1 = longitude(pair.first, hour, true, &firstExact);
        if (!secondExact)
            lon2 = longitude(pair.second, hour, true, &secondExact);
        distance = AspectFinder::distanceOf(float(lon1), float(lon2));
        clearance = finder.clearanceAt(pairOrbs, distance);
    }
    const int *pairOpen = open.data() + size_t(pairIndex) * size_t(kinds);
    for (int k = 0; k < kinds; ++k) {
        const bool holds = finder.holdsAt(k, pairOrbs[k], distance);
        // An aspect for which begin returned -1 still counts as not open: it is offered again at
        // each look while it holds, and end is not called for it.
        if (holds != (pairOpen[k] >= 0))
            change(pairIndex, k, holds, float(lon1), float(lon2), hour, periods);
    }
    const qint64 clear = clearThrough(hour, clearance, pair.degreesPerDay);
    // Adding 1 to never would overflow.
    pair.due = clear == never ? never : clear + 1;
}

void AspectHourScan::change(int pairIndex, int kind, bool holds, float lon1, float lon2, qint64 hour,
                            AspectPeriodScan &periods)
{
    int &handle = open[size_t(pairIndex) * size_t(kinds) + size_t(kind)];
    if (holds == (handle >= 0))
        return;
    if (!holds) {
        // The pair's previous look vouched for every hour before this one, so the aspect held
        // through hour - 1.
        periods.end(handle, hour - 1);
        handle = -1;
        return;
    }
    const Pair &pair = pairs[size_t(pairIndex)];
    const bool natal = !fixed.isEmpty();
    const int one = pair.first;
    const int other = pair.second;
    Aspect aspect;
    static_cast<AspectDescription &>(aspect) = finder.definition(kind);
    aspect.lon1 = lon1;
    aspect.lon2 = lon2;
    aspect.id1 = natal ? fixed.at(one).id : moving.at(one).id;
    aspect.id2 = moving.at(other).id;
    // Where a look at every pair finds it: by first point, second point, then kind.
    const qint64 order = (qint64(one) * moving.size() + other) * kinds + kind;
    // With 12 moving points and 10 kinds, first point 1, second point 3 and kind 4 get the order
    // (1 * 12 + 3) * 10 + 4 = 154.
    handle = periods.begin(aspect, hour, order);
}
