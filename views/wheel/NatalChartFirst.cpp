/*
 * Paints each sign in layers: a gradient face, the rim over it, then the glyph on top. The
 * gradient is left on the painter as its brush, which fillSegmentBand then uses, so the order of
 * the calls matters.
 */
#include "NatalChartFirst.h"

#include "GlyphFont.h"
#include "WheelGeometry.h"

#include <QLinearGradient>

NatalChartFirst::NatalChartFirst(const bool &directDraw, QQuickItem *parent)
    : NatalCnartConstructor(directDraw, parent)
{
    backgroundColor = QColor(QStringLiteral("#061D43"));
    lineColor = Qt::blue;
    loadSample();
}

void NatalChartFirst::drawSignSegment(QPainter *painter, const int &ringIndex, SignSegment segment, float inner,
                                      float width, double start, double span)
{
    painter->setPen(Qt::NoPen);
    setSegmentGradient(painter, segment, inner, width, start, span);
    fillSegmentBand(painter, segment, inner, width, start, span);
    drawSegmentRim(painter, segment, inner, width, start, span);

    const QFont font = GlyphFont::atPixelSize(static_cast<int>(glyphSize() * 1.1));
    drawSegmentGlyph(painter, ringIndex, segment, inner + width * 0.5f, start + span * 0.5, segment.glyph, font,
                     QColor(QStringLiteral("#202020")));
}

void NatalChartFirst::setSegmentGradient(QPainter *painter, const SignSegment &segment, float inner, float width,
                                         double start, double span)
{
    const double middle = inner + width * 0.5;
    // The points are relative to the wheel centre, matching the origin fillSegmentBand paints
    // with. For start 170 and span 30, colorA sits at 200 degrees and colorB at 170.
    QLinearGradient gradient(WheelGeometry::arcPoint(middle, start + span), WheelGeometry::arcPoint(middle, start));
    gradient.setColorAt(0, segment.colorA);
    gradient.setColorAt(1, segment.colorB);
    painter->setBrush(gradient);
}
