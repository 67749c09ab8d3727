#pragma once

#include <QRectF>

class QPainter;

// The double frame of the report tables (Moon panel, aspect list): the outer rectangle and the
// same rectangle inset by the margin, drawn in a black pen of width 1 over a transparent fill.
// Shared layout arithmetic of both tables lives here as well: the block is centred in the
// available area, as many cells wide and high as the table needs.
namespace ReportTableFrame {
void draw(QPainter *painter, const QRectF &frame, float margin);
struct Layout
{
    float cell = 0; // the side of one cell, never negative
    QRectF frame;   // the block of rows x columns cells with the margin on every side
};
// The largest cells for which rows x columns cells plus the margin fit the available size, and
// the frame centred in it. With no rows the width alone decides, and the frame is 2 margins high.
Layout layout(float availableWidth, float availableHeight, int rows, int columns, float margin);
} // namespace ReportTableFrame
