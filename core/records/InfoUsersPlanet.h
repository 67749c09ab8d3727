#pragma once

#include "InfoUsersAspect.h"

#include <QList>

// One chart point of the person as the readings see it.
struct InfoUsersPlanet
{
    int pointId = 0;
    int sign = 0;       // 0 Aries - 11 Pisces
    int house = 0;      // 1-12
    int retrograde = 0; // 1 when moving backwards along the zodiac, else 0
    QList<InfoUsersAspect> aspects; // those in which this point is the first point
};
