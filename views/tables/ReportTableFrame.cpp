/*
 * Sizes and centres the block of square cells that the report tables share, and strokes its frame
 * twice, the second time inset by the margin.
 */
#include "ReportTableFrame.h"

#include <QPainter>

#include <algorithm>

namespace ReportTableFrame {

void draw(QPainter *painter, const QRectF &frame, float margin)
{
    painter->setBrush(QColor(0, 0, 0, 0));
    painter->drawRect(QRect(int(frame.x()), int(frame.y()), int(frame.width()), int(frame.height())));
    // The pen stays set on the painter, so text that a table draws next without choosing a pen
    // comes out black.
    painter->setPen(QPen(Qt::black, 1));
    const QRectF inner = frame.adjusted(margin, margin, -margin, -margin);
    for (const QRectF &edge : {frame, inner}) {
        painter->drawLine(edge.topLeft(), edge.topRight());
        painter->drawLine(edge.topRight(), edge.bottomRight());
        painter->drawLine(edge.bottomRight(), edge.bottomLeft());
        painter->drawLine(edge.bottomLeft(), edge.topLeft());
    }
}

Layout layout(float availableWidth, float availableHeight, int rows, int columns, float margin)
{
    const float byWidth = (availableWidth - 2 - 2 * margin) / columns;
    Layout result;
    // For 200 x 100 with 5 rows, 10 columns and margin 5, the height allows 17.6 and the width
    // 18.8, so the cell is 17.6.
    result.cell = std::max(0.0f, rows > 0 ? std::min((availableHeight - 2 - 2 * margin) / rows, byWidth) : byWidth);
    const float x = (availableWidth - columns * result.cell - 2 * margin) * 0.5f;
    const float y = (availableHeight - rows * result.cell) * 0.5f - margin;
    result.frame = QRectF(x, y, columns * result.cell + 2 * margin, rows * result.cell + 2 * margin);
    return result;
}

} // namespace ReportTableFrame
