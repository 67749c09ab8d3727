#pragma once

#include "LayoutRenderer.h"

#include <QList>
#include <QRectF>
#include <QStringList>

class QPainter;

// Draws the pages of a layout as white sheets side by side, a small gap between them, the whole
// row as large as fits into the rectangle and centred in it: the cached pages (SVG files), or the
// pages of a render that was not cached. Each sheet is outlined with the painter's pen; the page
// is drawn inside it, `edge` pixels in from the left and right and from the bottom, twice that
// from the top. A file that cannot be read leaves its sheet blank. Plain functions; called from
// the item's paint, on whatever thread paints it.
namespace PreviewPainter {

void paint(QPainter *painter, const QStringList &pageFiles, const QRectF &rect, double edge);
void paint(QPainter *painter, const QList<LayoutRenderer::Page> &pages, const QRectF &rect, double edge);
// The sheets' rectangles for pages of the given sizes, as paint() places them.
QList<QRectF> sheets(const QList<QSizeF> &pageSizes, const QRectF &rect, double gap);

}
