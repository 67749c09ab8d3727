#pragma once

#include <QList>

// The houses of one moment and place, from one house calculation: the 12 cusps (house 1 first),
// the Ascendant and the Midheaven.
struct Houses
{
    QList<double> cusps;
    double ascendant = 0.0;
    double midheaven = 0.0;
};
