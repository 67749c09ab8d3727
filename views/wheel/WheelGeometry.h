#pragma once

#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>

// Points of the chart wheel relative to its centre. Angles are degrees in Qt's arc convention:
// 0 at three o'clock, growing counter-clockwise on screen.
namespace WheelGeometry {

// The point at radius r and arc angle a.
QPointF arcPoint(double r, double a);
// The same with the angle growing clockwise on screen: screenPoint(r, x) == arcPoint(r, -x).
QPointF screenPoint(double r, double x);
// The same points with both coordinates truncated toward zero.
QPointF truncated(const QPointF &point);
// The open chevron at the outer end of a marker that reaches radius r at screen angle x.
QPolygonF arrowHead(double r, double x);
// The box of a marker's label: beside the marker's arrowhead, clear of it (and of the marker
// line) by the pen's width and a small gap, never reaching past the marker's end, so the label
// stays inside the wheel's square at every angle and size.
QRectF labelBesideArrow(double r, double x, const QSizeF &label, double penWidth);

} // namespace WheelGeometry
