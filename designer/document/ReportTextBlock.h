#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

class QPainter;

// A zodiac glyph followed by a sign name, as a data field of the person's or partner's Sun sign
// shows it. The glyph is drawn in the program's glyph font, the name in the item's font, both
// sized by the item font and placed from the item's origin by its horizontal alignment.
// Plain value record living for one paint call.
struct ReportTextBlock
{
    ReportTextBlock(const QString &glyph, const QString &text, const QRectF &rect, const QFont &font,
                    const QColor &color, int alignment, bool designMode);

    QString glyph;
    QString text;
    QRectF rect; // only its width and height are used
    QFont font;
    QColor color;
    int alignment = 1;
    bool designMode = false;

    // Draws with the painter's current pen.
    void paint(QPainter *painter) const;
};
