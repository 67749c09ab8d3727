/*
 * Arithmetic for placing, resizing and scaling rectangles on a page, and for rounding and angles.
 * Each function works from its arguments alone and shares no state.
 */
#include "ReportGeometry.h"

#include <cmath>

namespace {
constexpr double minimumSide = 15.0;
// Resize handles on the right side and on the top side of a frame.
bool isRightHandle(int k) { return k == 1 || k == 3 || k == 5; }
bool isTopHandle(int k) { return k == 0 || k == 1; }
} // namespace

QRectF clampRectInside(const QRectF &r, const QSizeF &page)
{
    QRectF result = r;
    if (r.x() < 0)
        result.translate(-r.x(), 0);
    // Moves without resizing: on a page 100 wide, x = 90 with width 20 becomes x = 80.
    if (r.x() + r.width() > page.width())
        result.translate(page.width() - (r.x() + r.width()), 0);
    if (r.y() < 0)
        result.translate(0, -r.y());
    if (r.y() + r.height() > page.height())
        result.translate(0, page.height() - (r.y() + r.height()));
    return result;
}

QRectF clampResizeRect(const QRectF &r, const QSizeF &page, int k, double ratio)
{
    double x = r.x();
    double y = r.y();
    double w = r.width();
    double h = r.height();
    // Growing to the minimum keeps the edge opposite the handle still: for a handle not on the
    // right, x = 50, w = 5 becomes x = 40, w = 15, and the right edge stays at 55.
    if (w < minimumSide) {
        if (!isRightHandle(k))
            x += w - minimumSide;
        w = minimumSide;
    }
    if (h < minimumSide) {
        if (isTopHandle(k))
            y += h - minimumSide;
        h = minimumSide;
    }
    // The ratio is taken once both sides have their minimum, so a flat or empty rectangle never
    // divides by zero.
    if (ratio == 0.0)
        ratio = w / h;

    // What hangs over is cut off and the other side shortened by the ratio: with ratio 2, x = -10,
    // w = 100, h = 50 becomes x = 0, w = 90, h = 45. Handle 0 also moves y down by 5, which keeps
    // the bottom edge still. The later tests work on the values already cut.
    if (x < 0) {
        const double o = -x;
        x = 0;
        w -= o;
        h -= o / ratio;
        if (k == 0)
            y += o / ratio;
    }
    if (x + w > page.width()) {
        const double o = x + w - page.width();
        w -= o;
        h -= o / ratio;
        if (k == 1)
            y += o / ratio;
    }
    if (y < 0) {
        const double o = -y;
        y = 0;
        h -= o;
        w -= o * ratio;
        if (k == 0)
            x += o * ratio;
    }
    if (y + h > page.height()) {
        const double o = y + h - page.height();
        h -= o;
        w -= o * ratio;
        if (k != 3)
            x += o * ratio;
    }
    return QRectF(x, y, w, h);
}

double fitScale(int w, int h, int W, int H, int *ox, int *oy)
{
    if (w <= 0 || h <= 0) {
        if (ox)
            *ox = 0;
        if (oy)
            *oy = 0;
        return 0.0;
    }
    const double sx = double(W) / w;
    const double sy = double(H) / h;
    // The smaller scale lets both sides fit, and the offsets centre the rest: 200 x 100 in 100 x
    // 100 gives 0.5 with offsets 0 and 25.
    const double s = sy > sx ? sx : sy;
    if (ox)
        *ox = int((W - w * s) * 0.5);
    if (oy)
        *oy = int((H - h * s) * 0.5);
    return s;
}

double roundToDecimals(double x, int n)
{
    double p = 1.0;
    for (int i = 0; i < n; ++i)
        p *= 10.0;
    // A negative n rounds to tens, hundreds and so on: n = -2 turns 1250 into 1300.
    for (int i = 0; i > n; --i)
        p /= 10.0;
    return std::floor(p * x + 0.5) / p;
}

int angleBetweenRays(const QPointF &c, const QPointF &a, const QPointF &b)
{
    // A ray of no length has no direction.
    if ((a.x() == c.x() && a.y() == c.y()) || (b.x() == c.x() && b.y() == c.y()))
        return 0;
    // With x passed first, the angle runs from the positive y axis towards positive x: around the
    // origin, a = (0, 1) and b = (1, 0) give 90, and swapped they give 270.
    auto turn = [&c](const QPointF &q) { return std::atan2(q.x() - c.x(), q.y() - c.y()); };
    int n = int(std::floor((turn(b) - turn(a)) * 180.0 / M_PI + 0.5));
    // The difference of two turns lies between -360 and 360, so adding one full turn is enough.
    if (n < 0)
        n += 360;
    return n;
}
