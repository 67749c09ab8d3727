/*
 * Lays pages out in a row and paints each as a sheet with its shadow, outline and contents. Both
 * paint() functions gather the page sizes and hand them to paintSheets() with a callback that
 * draws one page, while sheets() decides the positions. The callback gets an index into the size
 * list, so each page must add exactly one size, even an unreadable one.
 */
#include "PreviewPainter.h"

#include <QPainter>
#include <QSvgRenderer>

#include <functional>
#include <memory>
#include <vector>

namespace PreviewPainter {

QList<QRectF> sheets(const QList<QSizeF> &pageSizes, const QRectF &rect, double gap)
{
    QList<QRectF> placed;
    double totalWidth = 0.0;
    double tallest = 0.0;
    for (const QSizeF &size : pageSizes) {
        totalWidth += size.width();
        tallest = qMax(tallest, size.height());
    }
    // Both sums are divisors below; without a usable size no sheet is placed or drawn.
    if (pageSizes.isEmpty() || totalWidth <= 0.0 || tallest <= 0.0)
        return placed;
    const double gaps = gap * (pageSizes.size() - 1);
    // Fitted to the height, unless the row is then too wide.
    const double scale = qMin(rect.height() / tallest, qMax(0.0, rect.width() - gaps) / totalWidth);
    // Gaps keep their width while pages scale. Two 600 x 800 pages in a 1000 x 400 rectangle with
    // a gap of 8 get scale 0.5 and a row of 608, so the sheets start at x = 196 and 504.
    const double rowWidth = totalWidth * scale + gaps;
    double x = rect.x() + (rect.width() - rowWidth) * 0.5;
    for (const QSizeF &size : pageSizes) {
        const double w = size.width() * scale;
        const double h = size.height() * scale;
        placed << QRectF(x, rect.y() + (rect.height() - h) * 0.5, w, h);
        x += w + gap;
    }
    return placed;
}

namespace {
// Draws the sheets of pages of the given sizes; drawPage paints page i into its area.
void paintSheets(QPainter *painter, const QList<QSizeF> &sizes, const QRectF &rect, double edge,
                 const std::function<void(int, const QRectF &)> &drawPage)
{
    // A shadow reaches 3 edges to each side, so a gap of 8 keeps neighbouring shadows apart.
    const QList<QRectF> placed = sheets(sizes, rect, edge * 8);
    painter->save();
    for (int i = 0; i < placed.size(); ++i) {
        const QRectF &sheet = placed.at(i);
        // A soft shadow beneath the sheet: rings of faint black, darkest nearest the sheet.
        painter->setPen(Qt::NoPen);
        painter->setBrush(QColor(0, 0, 0, 45));
        // Each ring is shifted down by one edge, so the shadow reaches 2 edges above the sheet and
        // 4 below it.
        for (double grow = 3 * edge; grow > 0; grow -= edge)
            painter->drawRoundedRect(sheet.adjusted(-grow, -grow + edge, grow, grow + edge), grow, grow);
        painter->setPen(QPen());
        painter->setBrush(Qt::white);
        painter->drawRect(sheet);
        drawPage(i, sheet.adjusted(edge, 2 * edge, -edge, -edge));
    }
    painter->restore();
}
} // namespace

void paint(QPainter *painter, const QStringList &pageFiles, const QRectF &rect, double edge)
{
    std::vector<std::unique_ptr<QSvgRenderer>> renderers;
    QList<QSizeF> sizes;
    for (const QString &file : pageFiles) {
        renderers.push_back(std::make_unique<QSvgRenderer>(file));
        const QSize size = renderers.back()->isValid() ? renderers.back()->defaultSize() : QSize();
        sizes << (size.isEmpty() ? QSizeF(629, 890) : QSizeF(size));
    }
    paintSheets(painter, sizes, rect, edge, [&](int i, const QRectF &area) {
        if (renderers[size_t(i)]->isValid())
            renderers[size_t(i)]->render(painter, area);
    });
}

void paint(QPainter *painter, const QList<LayoutRenderer::Page> &pages, const QRectF &rect, double edge)
{
    QList<QSizeF> sizes;
    for (const LayoutRenderer::Page &page : pages)
        sizes << QSizeF(page.size);
    paintSheets(painter, sizes, rect, edge, [&](int i, const QRectF &area) {
        const QSizeF size(pages.at(i).size);
        // The shift, scale and clip must not carry over: the next sheet's rectangle is in the
        // painter's original coordinates.
        painter->save();
        painter->translate(area.topLeft());
        painter->scale(area.width() / size.width(), area.height() / size.height());
        // Set after the scaling, so the clip is in page pixels; it keeps the recording from
        // drawing outside its area.
        painter->setClipRect(QRectF(QPointF(0, 0), size));
        LayoutRenderer::play(pages.at(i).picture, painter);
        painter->restore();
    });
}

}
