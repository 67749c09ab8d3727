/*
 * Converts polar positions around the wheel's centre into Qt coordinates, and builds a marker's
 * arrowhead and label box from them.
 */
#include "WheelGeometry.h"

#include <QtMath>

namespace WheelGeometry {

QPointF arcPoint(double r, double a)
{
    // Negated because Qt's y axis grows downward: r = 10 with a = 90 gives (0, -10), straight
    // above the centre.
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

QPolygonF arrowHead(double r, double x)
{
    return QPolygonF({screenPoint(r - 15, x + 1), screenPoint(r - 2, x), screenPoint(r - 15, x - 1)});
}

QRectF labelBesideArrow(double r, double x, const QSizeF &label, double penWidth)
{
    const double radians = x * M_PI / 180.0;
    const QPointF along(qCos(radians), qSin(radians));
    const QPointF across(-along.y(), along.x());
    // Half the label's extent along each direction: the box's projection onto that line.
    const double halfAlong = (qAbs(along.x()) * label.width() + qAbs(along.y()) * label.height()) / 2;
    const double halfAcross = (qAbs(across.x()) * label.width() + qAbs(across.y()) * label.height()) / 2;
    // Measured from the real chevron, so the label stays clear if its shape changes; at r = 215
    // this is 200 * sin 1°, about 3.5.
    double arrowAcross = 0.0;
    for (const QPointF &corner : arrowHead(r, x))
        arrowAcross = qMax(arrowAcross, qAbs(QPointF::dotProduct(corner, across)));
    const double gap = 2.0;
    // Pulling the centre in by halfAlong makes the box's projection on the marker line end exactly
    // at r.
    const QPointF centre = along * (r - halfAlong) + across * (arrowAcross + penWidth / 2 + gap + halfAcross);
    return QRectF(centre - QPointF(label.width() / 2, label.height() / 2), label);
}

} // namespace WheelGeometry
