#pragma once

#include "Aspect.h"
#include "NatalData.h"

#include <QList>
#include <QVector>

// What the screen wheel shows of its charts, reduced to what moves a pixel: the angle at which
// each point, cusp, axis, zodiac band and aspect end is drawn (the ring's turn taken off, as the
// painter does) and everything that is drawn or not, stacked or coloured (ids, glyph levels,
// retrograde marks, aspects and their colours, the alignment).
//
// The live clock brings a new result every second while the wheel turns by a hundredth of a
// degree a minute: comparing the state of the picture shown with that of a new result tells
// whether drawing it would move anything by a visible amount. A value type, any thread.
class WheelDrawnState
{
public:
    // Shows nothing: unlike any state with charts.
    WheelDrawnState() = default;
    // The state the painter draws for these charts (inner ring first) and aspects at this
    // alignment (0 zodiac, 1 each ring by its own Ascendant), retrograde marks shown or not.
    WheelDrawnState(const QList<NatalData> &charts, const QList<Aspect> &aspects, int align, bool showRetrograde);

    // True when a wheel of side pixels showing this state would show other the same: the same
    // things drawn, and no angle turned by more than half a pixel at the rim of the circle the
    // wheel's square holds, outside of which nothing is drawn; less than the painter's own
    // rounding to whole pixels.
    bool drawsAlike(const WheelDrawnState &other, double side) const;

private:
    bool empty = true;
    QVector<double> angles;
    QVector<int> marks;
};
