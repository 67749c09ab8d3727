/*
 * Wraps the longitude into the map's span, clamps the latitude, then scales both linearly, with y
 * growing downwards.
 */
#include "WorldMapPosition.h"

#include <QtGlobal>

#include <cmath>

namespace {
constexpr double westEdge = -170;

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0;
}
} // namespace

QPointF worldMapPosition(double latitude, double longitude, const QSizeF &map)
{
    const double lat = qBound(-90.0, finiteOrZero(latitude), 90.0);
    // For 175 W, fmod gives -5, adding 360 gives 355, and the edge brings it to 185.
    double lon = std::fmod(finiteOrZero(longitude) - westEdge, 360.0);
    if (lon < 0)
        lon += 360;
    lon += westEdge;
    const double w = map.width();
    const double h = map.height();
    return QPointF(w / 2 + w / 360 * lon - w / 36, h / 2 - h / 180 * lat);
}
