#pragma once

#include <QMetaType>

// The Moon block of the Moon table, at the local moment.
struct MoonInfo
{
    double longitude = 0.0;  // ecliptic, degrees 0-360
    double degree = 0.0;     // degrees within the sign
    int sign = 0;            // 0 Aries - 11 Pisces
    int illumination = 0;    // lit part of the disc in percent, 0-100
    double elongation = 0.0; // the Moon's longitude minus the Sun's, above 0 up to 360
};

Q_DECLARE_METATYPE(MoonInfo)
