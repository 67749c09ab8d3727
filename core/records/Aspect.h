#pragma once

#include "AspectDescription.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>

// An aspect between two chart points: the matched definition followed by the two points. In a
// list made from two charts, id1 is always a point of the first chart and id2 of the second.
struct Aspect : AspectDescription
{
    double lon1 = 0.0; // the longitudes as the search compared them (single precision)
    double lon2 = 0.0;
    int id1 = 0;
    int id2 = 0;
    QDateTime begin;   // the period the aspect holds; null unless an aspect-period search set it
    QDateTime end;
};

Q_DECLARE_METATYPE(Aspect)
