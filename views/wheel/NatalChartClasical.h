#pragma once

#include "NatalCnartConstructor.h"

// Wheel style 1, "Simple": white outlines and white glyphs on transparent sign and house rings.
class NatalChartClasical : public NatalCnartConstructor
{
    Q_OBJECT
public:
    explicit NatalChartClasical(const bool &directDraw, QQuickItem *parent = nullptr);

protected:
    void drawSignSegment(QPainter *painter, const int &ringIndex, SignSegment segment, float inner, float width,
                         double start, double span) override;
};
