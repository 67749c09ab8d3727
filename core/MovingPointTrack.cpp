#include "MovingPointTrack.h"

#include "Calculation.h"
#include "PointMotion.h"

#include <cmath>

namespace {

constexpr int sun = 0;
constexpr int moon = 1;
constexpr double nearSunDegrees = 2.0;

// Days between two samples of a point.
double intervalOf(int id)
{
    return id == moon ? 0.5 : 1.0;
}

double distance(double a, double b)
{
    const double apart = std::fabs(a - b);
    return apart > 180.0 ? 360.0 - apart : apart;
}

double normalized(double longitude)
{
    const double value = std::fmod(longitude, 360.0);
    return value < 0.0 ? value + 360.0 : value;
}

} // namespace

MovingPointTrack::MovingPointTrack(const Calculation &source)
    : calculation(source)
{
}

bool MovingPointTrack::follows(int id)
{
    const bool body = id >= 0 && id <= PointId::Pluto;
    return body || id == PointId::AscendingNode || id == PointId::DescendingNode;
}

// Light that passes close to the Sun is bent, and the library bends it: within a degree or two
// of the Sun a planet's longitude takes turns of a few seconds of arc within hours, which no
// cubic between samples a day apart follows (off by up to 9" there, against a tenth of a second
// at most everywhere more than 2° away). A stretch between two samples along which the planet
// may come that near the Sun is left to the library. The Moon, the Sun itself and the nodes
// have no such turns.
bool MovingPointTrack::clearOfSun(int id, qint64 index, double days, double longitudeBefore, double longitudeAfter)
{
    if (id == sun || id == moon || id > PointId::Pluto)
        return true;
    const Sample &sunBefore = sample(sun, index, days);
    const Sample &sunAfter = sample(sun, index + 1, days);
    if (!sunBefore.valid || !sunAfter.valid)
        return false;
    const double elongationBefore = distance(longitudeBefore, sunBefore.longitude);
    const double elongationAfter = distance(longitudeAfter, sunAfter.longitude);
    const double apart = (PointMotion::fastestDegreesPerDay(id) + PointMotion::fastestDegreesPerDay(sun)) * days;
    // The nearest the two can come between the samples, moving apart at most that fast.
    return (elongationBefore + elongationAfter - apart) / 2.0 > nearSunDegrees;
}

const MovingPointTrack::Sample &MovingPointTrack::sample(int id, qint64 index, double days)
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
    Sample &found = (*points.last)[size_t(index - blockIndex * blockSize)];
    if (!found.asked) {
        found.asked = true;
        found.valid = calculation.eclipticMotion(id, double(index) * days, &found.longitude, &found.speed);
    }
    return found;
}

bool MovingPointTrack::at(int id, double julianDayTT, Planet *point)
{
    if (!follows(id))
        return false;
    const double days = intervalOf(id);
    const double position = julianDayTT / days;
    const qint64 index = qint64(std::floor(position));
    const Sample &before = sample(id, index, days);
    const Sample &after = sample(id, index + 1, days);
    if (!before.valid || !after.valid || !clearOfSun(id, index, days, before.longitude, after.longitude))
        return false;
    const double s = position - double(index);
    // The way from one sample to the next, across 0° where it passes it; no point moves half
    // the zodiac in a sample's interval.
    double change = after.longitude - before.longitude;
    if (change > 180.0)
        change -= 360.0;
    else if (change < -180.0)
        change += 360.0;
    const double s2 = s * s;
    const double s3 = s2 * s;
    const double offset = (s3 - 2.0 * s2 + s) * days * before.speed + (-2.0 * s3 + 3.0 * s2) * change
        + (s3 - s2) * days * after.speed;
    point->id = id;
    point->longitude = normalized(before.longitude + offset);
    return true;
}
