#pragma once

#include "NatalCnartConstructor.h"

// Wheel style 0, "Default": signs filled with two-colour gradients and a bevelled rim, dark
// glyphs; houses filled dark navy between blue arcs.
class NatalChartFirst : public NatalCnartConstructor
{
    Q_OBJECT
public:
    explicit NatalChartFirst(const bool &directDraw, QQuickItem *parent = nullptr);

protected:
    void drawSignSegment(QPainter *painter, const int &ringIndex, SignSegment segment, float inner, float width,
                         double start, double span) override;

private:
    void setSegmentGradient(QPainter *painter, const SignSegment &segment, float inner, float width, double start,
                            double span);
};
