#pragma once

#include "EphemerisItem.h"

#include <QList>
#include <QMetaType>

// One point's series: an item per moment of the table, in date order.
struct EphemerisList
{
    int id = 0; // chart-point id
    QList<EphemerisItem> items;
};

Q_DECLARE_METATYPE(EphemerisList)
