#include "WheelGeometry.h"

#include <QtMath>

namespace WheelGeometry {

QPointF arcPoint(double r, double a)
{
    const double radians = -a * M_PI / 180.0;
    return QPointF(r * qCos(radians), r * qSin(radians));
}

QPointF screenPoint(double r, double x)
{
    const double radians = x * M_PI / 180.0;
    return QPointF(r * qCos(radians), r * qSin(radians));
}

QPointF truncated(const QPointF &point)
{
    return QPointF(static_cast<int>(point.x()), static_cast<int>(point.y()));
}

QPointF labelOffset(double x)
{
    if (x > 180.0)
        x = x < 180.0001 ? 180.0 : x - 360.0;
    if (x < -180.0)
        return QPointF(0, 0);
    if (x < -135.0)
        return QPointF(-10, 25);
    if (x < -90.0)
        return QPointF(-35, 20);
    if (x < -45.0)
        return QPointF(-40, 10);
    if (x < 0.0)
        return QPointF(-15, 25);
    if (x < 45.0)
        return QPointF(-20, -20);
    if (x < 90.0)
        return QPointF(-5, -20);
    if (x < 135.0)
        return QPointF(10, -5);
    if (x <= 180.0)
        return QPointF(5, 20);
    return QPointF(0, 0);
}

} // namespace WheelGeometry
