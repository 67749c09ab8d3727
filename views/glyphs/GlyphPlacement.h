#pragma once

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>

// Where one paint of the chart wheel put a clickable glyph, and how it looks. Paints can run
// on the scene graph's render thread, where items must not be made or moved; the placements
// are collected there and handed to the wheel's own thread.
struct GlyphPlacement
{
    enum Kind { Point, Sign, Aspect };

    Kind kind = Point;
    int ring = 0;
    int id = 0;      // point id or sign index
    QString key;     // aspect key
    QRectF box;      // in the wheel item's coordinates
    QPointF mark;    // where the glyph's point is marked on the wheel (its box's centre for others)
    QString text;
    QFont font;
    QColor colour;
};
