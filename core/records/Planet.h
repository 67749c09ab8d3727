#pragma once

#include <QList>
#include <QMetaType>

// Chart-point ids. The bodies and the mean node and apogee are the ephemeris library's own
// body numbers; the descending node and the two angles are the program's.
namespace PointId {
constexpr int Mercury = 2;
constexpr int Pluto = 9;
constexpr int AscendingNode = 10;
constexpr int Lilith = 12; // the mean apogee
constexpr int DescendingNode = 24;
constexpr int Ascendant = 25;
constexpr int Midheaven = 26;
} // namespace PointId

// One chart point as the views draw it.
struct Planet
{
    double longitude = 0.0; // ecliptic, degrees 0-360
    int id = 0;
    int level = 0;          // earlier points of the same list within 5 degrees (glyph stacking step)
    bool isBody = true;     // false for the Ascendant and Midheaven
    double declination = 0.0;
    int retrograde = 0;     // 1 when moving backwards along the zodiac (Mercury to Pluto only), else 0
};

Q_DECLARE_METATYPE(Planet)
