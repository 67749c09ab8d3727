#include "MovingPointTrack.h"

#include "Calculation.h"

#include <cmath>

namespace {

constexpr int jupiter = 5;
constexpr int uranus = 7;

// Days between two samples of a point.
double intervalOf(int id)
{
    return id == 1 ? 0.5 : 1.0;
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

// Jupiter, Saturn and Uranus are left out: joined a day apart, with the library's speeds or with
// speeds from the samples either side, they came out seconds of arc off at some moments. Slow
// as they are, a search seldom asks for them.
bool MovingPointTrack::follows(int id)
{
    const bool body = id >= 0 && id <= PointId::Pluto && !(id >= jupiter && id <= uranus);
    return body || id == PointId::AscendingNode || id == PointId::DescendingNode;
}

const MovingPointTrack::Sample &MovingPointTrack::sample(int id, qint64 index, double days)
{
    const quint64 key = (quint64(quint32(id)) << 40) ^ quint64(index);
    Sample &found = samples[key];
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
    if (!before.valid || !after.valid)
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
