#pragma once

#include "AspectPeriod.h"

#include <QList>
#include <QMap>

// Rows of the aspect period table: the periods of one point (id1) form its band, and periods
// of a band that overlap in time lie on different rows. Each band is swept in order of begin
// (an earlier end first where two begin together): a period takes the lowest row that is free at
// its begin. A period holds its row from its begin up to its end, so one that begins exactly
// when another ends may take that row. A band needs as few rows as its most crowded moment.
namespace AspectPeriodRows {

// Sets linePosition of every period; returns the number of rows each band needs (its deepest
// row + 1), for the point ids that own a period.
QMap<int, int> assign(QList<AspectPeriod> &periods);

} // namespace AspectPeriodRows
