#pragma once

#include <QMetaType>

// One row of the house table: where a house cusp lies.
struct HouseInfo
{
    int house = 0;       // 1-12
    double degree = 0.0; // degrees of the cusp within its sign, 0 to under 30
    int sign = 0;        // 0 Aries - 11 Pisces
};

Q_DECLARE_METATYPE(HouseInfo)
