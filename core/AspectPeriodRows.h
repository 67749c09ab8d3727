#pragma once

#include "AspectPeriod.h"

#include <QList>
#include <QMap>

// Rows of the aspect period table: the periods of one point (id1) that overlap in time are
// moved apart, row by row, until no two on the same row collide. Two periods collide when the
// later one in the list begins inside the earlier one's [begin, end) or ends inside its
// (begin, end], either way round; the one compared as the earlier moves down a row. A period
// that begins exactly when another ends stays on its row.
namespace AspectPeriodRows {

// Sets linePosition of every period, counting on from the rows they hold; returns the number
// of rows each band needs (its deepest row + 1), for the point ids that own a period.
QMap<int, int> assign(QList<AspectPeriod> &periods);

} // namespace AspectPeriodRows
