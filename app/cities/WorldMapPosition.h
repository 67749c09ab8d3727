#pragma once

#include <QPointF>
#include <QSizeF>

// Where a place lies on the world map of the city chooser, a plate carree of the given size
// centred on 10 degrees east: its left edge is 170 degrees west, its right edge 190 degrees east.
// Longitudes are taken round the globe into that span (so 175 W is drawn at 185 E, near the right
// edge), latitudes are held within +-90; a value that is not a number counts as 0.
QPointF worldMapPosition(double latitude, double longitude, const QSizeF &map);
