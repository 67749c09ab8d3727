/*
 * Measures painted images for tests by plain arithmetic on pixels and points. hasColourNear rests
 * on pixelsNear, which rests on colourDistance, so a change to the distance shifts both.
 */
#include "ImageProbes.h"

#include <QtGlobal>

#include <cmath>

double ImageProbes::angleDifference(double a, double b)
{
    const double d = std::fmod(std::fabs(a - b), 360.0);
    // Takes the shorter way round: 350 and 10 differ by 340, which gives 20.
    return qMin(d, 360 - d);
}

int ImageProbes::colourDistance(const QColor &a, const QColor &b)
{
    return qMax(qAbs(a.red() - b.red()), qMax(qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())));
}

int ImageProbes::pixelsNear(const QImage &image, const QPointF &point, int radius, const QColor &colour, int tolerance)
{
    int count = 0;
    // Searches a square of 2 * radius + 1 pixels a side, leaving out places beyond the image.
    for (int y = int(point.y()) - radius; y <= int(point.y()) + radius; ++y)
        for (int x = int(point.x()) - radius; x <= int(point.x()) + radius; ++x)
            if (image.rect().contains(x, y) && colourDistance(image.pixelColor(x, y), colour) < tolerance)
                ++count;
    return count;
}

bool ImageProbes::hasColourNear(const QImage &image, const QPointF &point, const QColor &colour, int radius)
{
    return pixelsNear(image, point, radius, colour) > 0;
}

QColor ImageProbes::gradientAt(const QPointF &point, const QPointF &from, const QPointF &to, const QColor &c0,
                               const QColor &c1)
{
    const QPointF axis = to - from;
    // Projects the point on the axis, 0 at from and 1 at to, and clamps beyond the ends. The two
    // must differ, as the divisor is their squared distance.
    const double t = qBound(0.0, QPointF::dotProduct(point - from, axis) / QPointF::dotProduct(axis, axis), 1.0);
    return QColor::fromRgbF(c0.redF() + t * (c1.redF() - c0.redF()), c0.greenF() + t * (c1.greenF() - c0.greenF()),
                            c0.blueF() + t * (c1.blueF() - c0.blueF()));
}
