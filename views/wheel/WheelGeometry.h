#pragma once

#include <QPointF>

// Points of the chart wheel relative to its centre. Angles are degrees in Qt's arc convention:
// 0 at three o'clock, growing counter-clockwise on screen.
namespace WheelGeometry {

// The point at radius r and arc angle a.
QPointF arcPoint(double r, double a);
// The same with the angle growing clockwise on screen: screenPoint(r, x) == arcPoint(r, -x).
QPointF screenPoint(double r, double x);
// The same points with both coordinates truncated toward zero.
QPointF truncated(const QPointF &point);
// Where a marker's label goes relative to the marker's end, by the marker's angle, so that
// the label stays clear of the marker line.
QPointF labelOffset(double x);

} // namespace WheelGeometry
