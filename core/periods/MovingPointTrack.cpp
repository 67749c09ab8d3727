#include "MovingPointTrack.h"

#include "Calculation.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int sun = 0;
constexpr int moon = 1;
// For each day between two samples.
constexpr double nearSunDegreesADay = 0.5;
// Room for the cubic of the elongation being off the true one: seconds of arc at most.
constexpr double nearSunSlack = 0.01;

// Days between two samples of a point: the slow ones, Jupiter on, turn so gently that two days
// keep the cubic as close as one day does the inner planets.
double intervalOf(int id)
{
    if (id == moon)
        return 0.5;
    return id >= 5 ? 2.0 : 1.0;
}

// The signed way from longitude `from` to `to`, -180 to 180: no point moves half the zodiac in
// a sample's interval, nor stands half of it from where the cubic puts it.
double wayFrom(double from, double to)
{
    double way = std::fmod(to - from, 360.0);
    if (way > 180.0)
        way -= 360.0;
    else if (way < -180.0)
        way += 360.0;
    return way;
}

// The least absolute value on 0..1 of the cubic with values v0, v1 and slopes d0, d1 at its ends;
// 0 where it crosses zero.
double nearestToZero(double v0, double v1, double d0, double d1)
{
    const double a = 2.0 * v0 + d0 - 2.0 * v1 + d1;
    const double b = -3.0 * v0 - 2.0 * d0 + 3.0 * v1 - d1;
    const double c = d0;
    const auto valueAt = [&](double s) { return ((a * s + b) * s + c) * s + v0; };
    double nearest = std::min(std::fabs(v0), std::fabs(v1));
    if ((v0 <= 0.0) != (v1 <= 0.0))
        return 0.0;
    // Where the slope 3a s^2 + 2b s + c vanishes.
    double turns[2] = {-1.0, -1.0};
    const double qa = 3.0 * a;
    const double qb = 2.0 * b;
    if (std::fabs(qa) < 1e-12) {
        if (std::fabs(qb) > 1e-12)
            turns[0] = -c / qb;
    } else {
        const double discriminant = qb * qb - 4.0 * qa * c;
        if (discriminant >= 0.0) {
            const double q = -0.5 * (qb + std::copysign(std::sqrt(discriminant), qb));
            turns[0] = q / qa;
            if (q != 0.0)
                turns[1] = c / q;
        }
    }
    for (double s : turns) {
        if (!(s > 0.0 && s < 1.0))
            continue;
        const double value = valueAt(s);
        if ((value <= 0.0) != (v0 <= 0.0))
            return 0.0;
        nearest = std::min(nearest, std::fabs(value));
    }
    return nearest;
}

double normalizedTrackLongitude(double longitude)
{
    const double value = std::fmod(longitude, 360.0);
    return value < 0.0 ? value + 360.0 : value;
}

} // namespace

MovingPointTrack::MovingPointTrack(const Calculation &source, const QList<int> &sampledTogether)
    : calculation(source)
{
    for (int id : sampledTogether) {
        if (follows(id) && std::find(together.cbegin(), together.cend(), id) == together.cend())
            together.push_back(id);
    }
    if (!together.empty() && std::find(together.cbegin(), together.cend(), sun) == together.cend())
        together.push_back(sun);
}

bool MovingPointTrack::follows(int id)
{
    const bool body = id >= 0 && id <= PointId::Pluto;
    return body || id == PointId::AscendingNode || id == PointId::DescendingNode;
}

// Light that passes close to the Sun is bent, and the library bends it: as a planet passes
// behind the Sun its longitude takes turns of seconds of arc within hours, which no cubic
// between samples a day apart follows (off by up to 9" there). Half a degree from the Sun for
// each day between samples the cubic is still within a few hundredths of a second, as far out
// as everywhere else. A stretch between two samples along which the planet may come nearer is
// left to the library. The Moon, the Sun itself and the nodes have no such turns.
//
// The nearest approach is read off the cubic of the elongation through the two samples with
// their speeds: it follows the true elongation to within the bending, seconds of arc at most,
// far inside `nearSunSlack`. Only the planet's own hours beside the Sun are then left to the
// library, not every day on which it could have come there at its greatest speed.
bool MovingPointTrack::clearOfSun(int id, qint64 index, double days, const Sample &before, const Sample &after)
{
    if (id == sun || id == moon || id > PointId::Pluto)
        return true;
    // The Sun's samples, a day apart, at the planet's.
    const Sample &sunBefore = sample(sun, qint64(double(index) * days), 1.0);
    const Sample &sunAfter = sample(sun, qint64(double(index + 1) * days), 1.0);
    if (!sunBefore.valid || !sunAfter.valid)
        return false;
    const double elongationBefore = wayFrom(sunBefore.longitude, before.longitude);
    const double elongationAfter =
        elongationBefore + wayFrom(before.longitude, after.longitude) - wayFrom(sunBefore.longitude, sunAfter.longitude);
    return nearestToZero(elongationBefore, elongationAfter, (before.speed - sunBefore.speed) * days,
                         (after.speed - sunAfter.speed) * days)
        > nearSunDegreesADay * days + nearSunSlack;
}

MovingPointTrack::Sample &MovingPointTrack::slot(int id, qint64 index)
{
    Series &points = series[size_t(id)];
    const qint64 blockIndex = index >= 0 ? index / blockSize : -((-index - 1) / blockSize) - 1;
    if (!points.last || points.lastIndex != blockIndex) {
        std::unique_ptr<Block> &block = points.blocks[blockIndex];
        if (!block)
            block = std::make_unique<Block>();
        points.last = block.get();
        points.lastIndex = blockIndex;
    }
    return (*points.last)[size_t(index - blockIndex * blockSize)];
}

void MovingPointTrack::compute(int id, qint64 index, double days)
{
    const auto fill = [this](int point, qint64 at, double julianDayTT) {
        Sample &target = slot(point, at);
        if (target.asked)
            return;
        target.asked = true;
        target.valid = calculation.eclipticMotion(point, julianDayTT, &target.longitude, &target.speed);
    };
    // Whole and half days, exact in double precision.
    const double julianDayTT = double(index) * days;
    fill(id, index, julianDayTT);
    for (int other : together) {
        const double position = julianDayTT / intervalOf(other);
        if (other != id && position == std::floor(position))
            fill(other, qint64(position), julianDayTT);
    }
}

MovingPointTrack::Sample &MovingPointTrack::sample(int id, qint64 index, double days)
{
    // A block stays where it is once made, so the sample outlives the computing of others.
    Sample &found = slot(id, index);
    if (!found.asked)
        compute(id, index, days);
    return found;
}

bool MovingPointTrack::at(int id, double julianDayTT, Planet *point)
{
    if (!follows(id))
        return false;
    const double days = intervalOf(id);
    const double position = julianDayTT / days;
    const qint64 index = qint64(std::floor(position));
    Sample &before = sample(id, index, days);
    const Sample &after = sample(id, index + 1, days);
    if (!before.valid || !after.valid)
        return false;
    if (before.clearOfSunToNext < 0)
        before.clearOfSunToNext = clearOfSun(id, index, days, before, after) ? 1 : 0;
    if (before.clearOfSunToNext == 0)
        return false;
    const double s = position - double(index);
    // The way from one sample to the next, across 0° where it passes it.
    const double change = wayFrom(before.longitude, after.longitude);
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double offset = (s3 - 2.0 * s2 + s) * days * before.speed + (-2.0 * s3 + 3.0 * s2) * change
        + (s3 - s2) * days * after.speed;
    point->id = id;
    point->longitude = normalizedTrackLongitude(before.longitude + offset);
    return true;
}
