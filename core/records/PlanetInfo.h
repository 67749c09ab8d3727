#pragma once

#include <QMetaType>

// One row of the planet table.
struct PlanetInfo
{
    int id = 0;             // chart-point id
    double longitude = 0.0; // as computed
    int sign = 0;           // 0 Aries - 11 Pisces
    double degree = 0.0;    // degrees within the sign
    int house = 0;          // 1-12
    double declination = 0.0;
    int retrograde = 0;     // 1 when moving backwards along the zodiac
};

Q_DECLARE_METATYPE(PlanetInfo)
