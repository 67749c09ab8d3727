#pragma once

#include <QMap>
#include <QPointF>
#include <QRectF>

// The astro-cartography map's plate carrée: map x runs from 0 at the left edge to 360 at the right
// edge (x = longitude + 180), map y is the latitude, +90 at the top. Plain functions, any thread.
namespace MapGeometry {

// Width over height of every map drawn.
constexpr double aspectRatio = 1.78;

// The map rectangle fitted into w x h at the map's aspect ratio and centred: the full height and
// a width of h x 1.78 (whole pixels) when the space is wider, else the full width (whole pixels)
// and w / 1.78.
QRectF fitted(double w, double h);

// Pixel position of a map point (x, y) inside the map rectangle.
QPointF toPixels(const QRectF &map, const QPointF &point);

// A map x brought once into 0-360.
float wrapped(float x);

// Where a point whose zenith lies at map point (xp, declination) stands on the horizon:
// tan(latitude) = -cos(x - xp) / tan(declination), sampled at 2 x 181 longitudes, one degree
// apart on either side of xp, keyed by map x (equal keys keep the later sample). A declination of
// 0 is taken as a hair north of it, so the curve stays a pair of meridians instead of no numbers.
QMap<float, float> horizonCurve(const QPointF &zenith);

// The curve with each key and latitude turned into pixels of the map rectangle.
QMap<float, float> curvePixels(const QRectF &map, const QMap<float, float> &curve);

} // namespace MapGeometry
