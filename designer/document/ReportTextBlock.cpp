/*
 * Draws a glyph and a name side by side as one block. Widths are estimated from the font size and
 * the number of characters, not measured, and the block is placed by those estimates.
 */
#include "ReportTextBlock.h"

#include "GlyphFont.h"

#include <QPainter>
#include <QTextOption>

namespace {
// Estimated advance of one character of the name, and the glyph's width, in font sizes.
constexpr double characterWidth = 0.8;
constexpr double glyphWidth = 1.4;
constexpr double glyphDrop = 0.15;
} // namespace

ReportTextBlock::ReportTextBlock(const QString &glyph, const QString &text, const QRectF &rect, const QFont &font,
                                 const QColor &color, int alignment, bool designMode)
    : glyph(glyph), text(text), rect(rect), font(font), color(color), alignment(alignment), designMode(designMode)
{
}

void ReportTextBlock::paint(QPainter *painter) const
{
    double a = font.pointSizeF();
    // A font sized in pixels reports a point size of -1, so its pixel size is used instead.
    if (a <= 0)
        a = font.pixelSize();
    const float tw = float(text.size() * characterWidth * a);
    const float gw = float(a * glyphWidth);
    // Combined flags (left and vertically centred...) place by their horizontal part.
    const int horizontal = alignment & Qt::AlignHorizontal_Mask;
    double x0 = 0;
    // With size 10, a five-letter name and a width of 100, tw is 40 and gw 14: centred, the block
    // starts at 23 and the name at 37; right-aligned, it starts at 46.
    if (horizontal & Qt::AlignHCenter)
        x0 = (rect.width() - tw - gw) * 0.5;
    else if (horizontal & Qt::AlignRight)
        x0 = rect.width() - tw - gw;

    const int pixels = qMax(1, int(a));
    painter->setFont(GlyphFont::atPixelSize(pixels));
    painter->drawText(QRectF(x0, a * glyphDrop, gw, rect.height()), glyph, QTextOption(Qt::AlignHCenter));

    QFont textFont = font;
    // Takes the number in a as pixels even if it came as points, so the name and the glyph have
    // the same size.
    textFont.setPixelSize(pixels);
    painter->setFont(textFont);
    painter->drawText(QRectF(x0 + gw, 0, tw, rect.height()), text, QTextOption());
}
