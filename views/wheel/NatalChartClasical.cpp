/*
 * Draws each sign as an outlined sector with its glyph in the middle, using colours that the
 * inherited house drawing reads too; the constructor ends by loading a sample chart.
 */
#include "NatalChartClasical.h"

#include "GlyphFont.h"

NatalChartClasical::NatalChartClasical(const bool &directDraw, QQuickItem *parent)
    : NatalCnartConstructor(directDraw, parent)
{
    backgroundColor = QColor(QStringLiteral("#00000000"));
    lineColor = Qt::white;
    loadSample();
}

void NatalChartClasical::drawSignSegment(QPainter *painter, const int &ringIndex, SignSegment segment, float inner,
                                         float width, double start, double span)
{
    // fillSegmentBand strokes and fills with whatever pen and brush the painter holds, so both are
    // set first.
    painter->setPen(QPen(lineColor, 1));
    painter->setBrush(QBrush(backgroundColor, Qt::SolidPattern));
    fillSegmentBand(painter, segment, inner, width, start, span);

    const QFont font = GlyphFont::atPixelSize(static_cast<int>(glyphSize() * 1.1));
    drawSegmentGlyph(painter, ringIndex, segment, inner + width * 0.5f, start + span * 0.5, segment.glyph, font,
                     Qt::white);
}
