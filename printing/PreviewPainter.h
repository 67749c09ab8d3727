#pragma once

#include <QRectF>
#include <QStringList>

class QPainter;

// Draws the cached pages of a layout (SVG files) as white sheets side by side, a small gap
// between them, the whole row as large as fits into the rectangle and centred in it. Each sheet
// is outlined with the painter's pen; the page is drawn inside it, `edge` pixels in from the left
// and right and from the bottom, twice that from the top. A file that cannot be read leaves its
// sheet blank. Plain function; called from the item's paint, on whatever thread paints it.
namespace PreviewPainter {

void paint(QPainter *painter, const QStringList &pageFiles, const QRectF &rect, double edge);
// The sheets' rectangles for pages of the given sizes, as paint() places them.
QList<QRectF> sheets(const QList<QSizeF> &pageSizes, const QRectF &rect, double gap);

}
