#include "WheelDrawnState.h"

#include <QtMath>

#include <cmath>

namespace {

// The most a drawn thing may move unseen, in pixels.
constexpr double unseenShift = 0.5;

} // namespace

WheelDrawnState::WheelDrawnState(const QList<NatalData> &charts, const QList<Aspect> &aspects, int align,
                                 bool showRetrograde)
    : empty(charts.isEmpty())
{
    if (empty)
        return;
    marks << charts.size() << align << int(showRetrograde);
    // Each ring is turned by the first chart's Ascendant (one zodiac) or by its own.
    QVector<double> turns;
    for (const NatalData &chart : charts)
        turns << (align == 1 ? chart.ascendant : charts.first().ascendant);
    for (int ring = 0; ring < charts.size(); ++ring) {
        const NatalData &chart = charts.at(ring);
        const double turn = turns.at(ring);
        angles << -turn << chart.ascendant - turn << chart.mc - turn;
        marks << chart.planets.size() << chart.cusps.size();
        for (const Planet &point : chart.planets) {
            angles << point.longitude - turn;
            marks << point.id << point.level << int(point.isBody) << point.retrograde;
        }
        for (const double cusp : chart.cusps)
            angles << cusp - turn;
    }
    const double secondTurn = turns.size() > 1 ? turns.at(1) : turns.at(0);
    marks << aspects.size();
    for (const Aspect &aspect : aspects) {
        angles << aspect.lon1 - turns.at(0) << aspect.lon2 - secondTurn;
        marks << aspect.id << aspect.id1 << aspect.id2 << aspect.colorClass << int(aspect.color.rgba());
    }
}

bool WheelDrawnState::drawsAlike(const WheelDrawnState &other, double side) const
{
    if (empty || other.empty || marks != other.marks || angles.size() != other.angles.size())
        return false;
    // Nothing of the wheel, painted or placed as a glyph, lies outside the circle its square
    // holds: a turn moves nothing farther than it moves that circle's rim.
    const double farthest = qMax(1.0, side / 2);
    const double tolerance = qRadiansToDegrees(unseenShift / farthest);
    for (int k = 0; k < angles.size(); ++k) {
        if (std::abs(std::remainder(angles.at(k) - other.angles.at(k), 360.0)) > tolerance)
            return false;
    }
    return true;
}
