#pragma once

#include <QPointF>
#include <QRectF>
#include <QSizeF>

// Geometry helpers of report items, used by the page editor's drags, the page and the painters.
// All rectangles in page units.

// r shifted to lie inside a page of the given size; a rectangle wider (taller) than the page
// gets both corrections of that axis. The size never changes.
QRectF clampRectInside(const QRectF &r, const QSizeF &page);

// r while resize handle k (0-6) is dragged: at least 15 x 15, then cut to the page keeping the
// side opposite the handle, the other side shrinking by ratio (width / height; 0 takes the
// ratio of the rectangle once it has its minimum size).
QRectF clampResizeRect(const QRectF &r, const QSizeF &page, int k, double ratio);

// The largest scale at which w x h fits into W x H, with the offsets that centre it (cut toward
// zero). A picture without pixels (w or h not above 0) gets scale 0 and offsets 0.
double fitScale(int w, int h, int W, int H, int *ox = nullptr, int *oy = nullptr);

// x rounded to n decimals (n may be negative: tens, hundreds...).
double roundToDecimals(double x, int n);

// Whole degrees 0..360 from the ray c-a to the ray c-b; 0 when a or b lies on c.
int angleBetweenRays(const QPointF &c, const QPointF &a, const QPointF &b);
