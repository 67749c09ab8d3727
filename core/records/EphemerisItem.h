#pragma once

#include <QMap>
#include <QMetaType>

// One point's position at one moment of an ephemeris table or graph.
struct EphemerisItem
{
    double longitude = 0.0; // ecliptic, degrees, as computed
    int sign = 0;           // 0 Aries - 11 Pisces
    double degree = 0.0;    // degrees within the sign
};

Q_DECLARE_METATYPE(EphemerisItem)
