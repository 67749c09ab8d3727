#pragma once

#include <QList>
#include <QRectF>
#include <QString>

class QFont;
class QPaintDevice;
class QPainter;

// A text laid into a box as a report shows it: wrapped at word boundaries (anywhere in a word
// longer than a line), as many whole lines as the box holds, the last of them ended with "…"
// when text remains, so that nothing is cut at the box's edges. Placed in the box by the
// horizontal and vertical parts of the alignment. Plain functions; any thread that may paint.
namespace FittedText {

struct Line
{
    QString text;
    QRectF rect;
};

// The lines shown of `text` in `box` with `font` as measured on `device` (the screen when null).
QList<Line> lines(const QString &text, const QFont &font, const QRectF &box, int alignment,
                  const QPaintDevice *device = nullptr);
// Draws them with the painter's font and pen.
void paint(QPainter *painter, const QString &text, const QRectF &box, int alignment);

}
