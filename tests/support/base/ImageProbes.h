#pragma once

#include <QColor>
#include <QImage>
#include <QPointF>

// Probes of painted images for the view tests: colours near a point, expected gradient colours
// and angles on a dial.
namespace ImageProbes {

// Smallest difference of two angles in degrees, 0-180.
double angleDifference(double a, double b);
// Largest difference of the red, green and blue parts.
int colourDistance(const QColor &a, const QColor &b);
// Pixels within `radius` of `point` closer than `tolerance` to `colour`.
int pixelsNear(const QImage &image, const QPointF &point, int radius, const QColor &colour, int tolerance = 40);
bool hasColourNear(const QImage &image, const QPointF &point, const QColor &colour, int radius = 2);
// The colour of a two-stop linear gradient at a point (all in one coordinate system).
QColor gradientAt(const QPointF &point, const QPointF &from, const QPointF &to, const QColor &c0, const QColor &c1);

}
