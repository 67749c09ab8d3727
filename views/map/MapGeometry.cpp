/*
 * Converts between map degrees and pixels and computes horizon lines. A curve is made once in
 * degrees by horizonCurve() and turned into pixels by curvePixels() for whichever rectangle is
 * painted, so a resize needs no new curve.
 */
#include "MapGeometry.h"

#include <cmath>

namespace MapGeometry {

namespace {
constexpr double degree = M_PI / 180.0;
// Below this declination (degrees) the cotangent is held finite.
constexpr double smallestDeclination = 1e-4;
} // namespace

QRectF fitted(double w, double h)
{
    // Written as negations so that a NaN size also gives the empty rectangle.
    if (!(w > 0.0) || !(h > 0.0))
        return QRectF();
    // A space of 1000 x 400 has ratio 2.5, so the map is 712 wide and starts at x = 144.
    if (w / h > aspectRatio) {
        const double width = static_cast<int>(h * aspectRatio);
        return QRectF((w - width) * 0.5, 0.0, width, h);
    }
    const double width = static_cast<int>(w);
    const double height = width / aspectRatio;
    return QRectF(0.0, (h - height) * 0.5, width, height);
}

// Pixel y grows downwards while latitude grows upwards, hence the minus sign: latitude 90 falls on
// the top edge, 0 on the middle.
QPointF toPixels(const QRectF &map, const QPointF &point)
{
    return QPointF(map.left() + map.width() / 360.0 * point.x(),
                   map.height() * 0.5 - map.height() / 180.0 * point.y() + map.top());
}

float wrapped(float x)
{
    if (x < 0.0f)
        return x + 360.0f;
    if (x > 360.0f)
        return x - 360.0f;
    return x;
}

QMap<float, float> horizonCurve(const QPointF &zenith)
{
    double declination = zenith.y();
    if (std::fabs(declination) < smallestDeclination)
        declination = declination < 0.0 ? -smallestDeclination : smallestDeclination;
    // Latitudes of the horizon: tan(latitude) = sin(e) x cot(declination) at x = xp + 90 + e and
    // at x = xp - 90 - e, which is -cos(x - xp) x cot(declination) on both sides.
    const double cotangent = 1.0 / std::tan(declination * degree);
    const float from = static_cast<float>(zenith.x()) - 90.0f;
    QMap<float, float> curve;
    // `a` covers the half from xp to xp + 180, `b` the half from xp down to xp - 180. With the
    // zenith at (200, 45) the cotangent is 1: e = -90 gives latitude -45 at x = 200 in both
    // halves, and e = 90 gives +45 at x = 380, wrapped to 20.
    for (int e = -90; e <= 90; ++e) {
        const int n = 180 - e;
        const float a = static_cast<float>(std::atan(std::sin(e * degree) * cotangent) / degree);
        curve.insert(wrapped(static_cast<float>(e) + from + 180.0f), a);
        const float b = static_cast<float>(std::atan(std::sin(n * degree) * cotangent) / degree);
        curve.insert(wrapped(from - static_cast<float>(e)), b);
    }
    return curve;
}

QMap<float, float> curvePixels(const QRectF &map, const QMap<float, float> &curve)
{
    QMap<float, float> pixels;
    for (auto it = curve.cbegin(); it != curve.cend(); ++it) {
        const QPointF point = toPixels(map, QPointF(it.key(), it.value()));
        pixels.insert(static_cast<float>(point.x()), static_cast<float>(point.y()));
    }
    return pixels;
}

} // namespace MapGeometry
