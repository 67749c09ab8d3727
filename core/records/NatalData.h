#pragma once

#include "Aspect.h"
#include "Planet.h"

#include <QList>
#include <QMetaType>

// One computed chart as the wheel draws it.
struct NatalData
{
    QList<Planet> planets;
    QList<Aspect> aspects; // among the chart's points, each pair in both orders
    QList<double> cusps;   // 12, house 1 first
    double ascendant = 0.0;
    double mc = 0.0;
};

Q_DECLARE_METATYPE(NatalData)
