#pragma once

#include <QRectF>
#include <QVector>

// Where the point glyphs of one wheel ring stand along the ring. Each glyph keeps the radius of
// its stacking level; where the glyphs of close points would still meet (levels one apart at a
// slant of the wheel, or more close points than levels), the crowd is spread along the ring, as
// little as keeps every two glyph boxes apart where they stand, and centred on the points' own
// degrees, so a glyph stays as near its point as the crowd allows and the glyphs keep the order
// of their points. Glyphs whose boxes do not meet stay on their degrees.
//
// Two boxes of half-sizes (w1, h1) and (w2, h2) cannot meet when their centres lie farther apart
// than the diagonal of (w1 + w2, h1 + h2), at every turn of the wheel: a crowd whose room,
// measured where its glyphs stand, still leaves two boxes meeting is spread by that bound. A pure
// function of plain values, any thread.
namespace RingGlyphSpread {

struct Glyph
{
    double angle = 0.0;  // the point's own arc angle, degrees
    double radius = 0.0; // from the wheel's centre to the point the glyph is centred on
    QRectF ink;          // the glyph's ink, relative to the point it is centred on
};

// The arc angle each glyph is drawn at, in the order given; `gap` is the least room left between
// two boxes, in the radius' units.
QVector<double> spread(const QVector<Glyph> &glyphs, double gap);

// The least arc between two glyphs that keeps their boxes `gap` apart at every turn of the wheel
// (0 when their radii alone keep them apart).
double leastArc(const Glyph &a, const Glyph &b, double gap);

// Whether the boxes of two glyphs drawn at these arc angles come closer than `gap`.
bool meet(const Glyph &a, double angleA, const Glyph &b, double angleB, double gap);

} // namespace RingGlyphSpread
