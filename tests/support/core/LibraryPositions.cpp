/*
 * Computes reference positions with direct library calls.
 */
#include "LibraryPositions.h"

#include "Planet.h"

#include <swephexp.h>

#include <cmath>

double LibraryPositions::julianDay(const QDateTime &moment)
{
    // 2440587.5 is the Julian day of 1970-01-01 00:00 UTC, and a day has 86400000 ms.
    return 2440587.5 + moment.toMSecsSinceEpoch() / 86400000.0;
}

QPointF LibraryPositions::ecliptic(int pointId, const QDateTime &moment)
{
    const bool descendingNode = pointId == PointId::DescendingNode;
    double position[6] = {};
    char error[AS_MAXCH] = {};
    swe_calc_ut(julianDay(moment), descendingNode ? SE_MEAN_NODE : pointId, SEFLG_SPEED, position, error);
    // Half a circle on, wrapped below 360: a node at 270 gives 90.
    const double longitude = descendingNode ? std::fmod(position[0] + 180.0, 360.0) : position[0];
    return QPointF(longitude, position[1]);
}
