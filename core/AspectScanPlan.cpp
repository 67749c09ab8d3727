#include "AspectScanPlan.h"

#include "AspectFinder.h"
#include "PointMotion.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// More than the single-precision rounding of two longitudes and their distance can take off
// the clearance that the search's own test would see.
constexpr double roundingSlack = 1e-3;
constexpr qint64 never = std::numeric_limits<qint64>::max();

} // namespace

AspectScanPlan::AspectScanPlan(const AspectFinder &aspectFinder, const QList<Planet> &fixedPoints, bool natal)
    : finder(aspectFinder), fixed(fixedPoints), transitToNatal(natal)
{
}

qint64 AspectScanPlan::clearThrough(qint64 hour, double clearance, double degreesPerDay)
{
    const double hours = (clearance - roundingSlack) / (degreesPerDay / 24.0);
    if (!(hours > 1.0)) // also a point without a bound, which makes hours 0 or not a number
        return hour;
    if (hours > 1e12)
        return never;
    // Clear while fewer than `hours` hours have passed.
    return hour + qint64(std::ceil(hours)) - 1;
}

void AspectScanPlan::update(qint64 hour, const QList<Planet> &moving, const QVector<bool> &renewed)
{
    const int count = moving.size();
    if (lastClearHour.size() != count) {
        lastClearHour.fill(-1, count);
        pairClearHour.fill(-1, count * count);
    }
    if (transitToNatal) {
        for (int m = 0; m < count; ++m) {
            if (!renewed.at(m))
                continue;
            const Planet &point = moving.at(m);
            const double speed = PointMotion::fastestDegreesPerDay(point.id);
            qint64 clear = never;
            for (const Planet &natal : fixed)
                clear = std::min(clear, clearThrough(hour, finder.clearance(natal, point, true), speed));
            lastClearHour[m] = clear;
        }
        return;
    }
    // Among moving points a pair is judged anew only with both points new: a pair whose time
    // is up makes both due, and one with a single new point is still clear as it was judged.
    for (int i = 0; i < count; ++i) {
        if (!renewed.at(i))
            continue;
        for (int j = i + 1; j < count; ++j) {
            if (!renewed.at(j))
                continue;
            const Planet &a = moving.at(i);
            const Planet &b = moving.at(j);
            const double speed = PointMotion::fastestDegreesPerDay(a.id) + PointMotion::fastestDegreesPerDay(b.id);
            pairClearHour[i * count + j] = clearThrough(hour, finder.clearance(a, b, false), speed);
        }
    }
    for (int i = 0; i < count; ++i) {
        qint64 clear = never;
        for (int j = 0; j < count; ++j) {
            if (j != i)
                clear = std::min(clear, pairClearHour.at(std::min(i, j) * count + std::max(i, j)));
        }
        lastClearHour[i] = clear;
    }
}
