#pragma once

#include <QDateTime>
#include <QPointF>

// The ephemeris library asked directly in UT, without the program's own code in between: the
// reference the chart code is checked against.
namespace LibraryPositions {

// Julian day in UT of a moment, milliseconds included.
double julianDay(const QDateTime &moment);
// Ecliptic longitude (x) and latitude (y) of a chart point; the descending node lies opposite the
// mean node.
QPointF ecliptic(int pointId, const QDateTime &moment);

}
