#include "RingGlyphSpread.h"

#include <QtMath>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace RingGlyphSpread {

namespace {

double withinTurn(double angle)
{
    const double a = std::fmod(angle, 360.0);
    return a < 0 ? a + 360.0 : a;
}

// Glyphs of the ring in the order of their points along it, starting after the widest empty arc
// so that no crowd straddles the start; `along` their own angles, growing from the first.
void orderAlongRing(const QVector<Glyph> &glyphs, QVector<int> &order, QVector<double> &along)
{
    const int count = glyphs.size();
    order.resize(count);
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return withinTurn(glyphs.at(a).angle) < withinTurn(glyphs.at(b).angle);
    });
    int start = 0;
    double widest = -1.0;
    for (int k = 0; k < count; ++k) {
        const int next = (k + 1) % count;
        const double empty = withinTurn(glyphs.at(order.at(next)).angle - glyphs.at(order.at(k)).angle);
        if (empty > widest) {
            widest = empty;
            start = next;
        }
    }
    std::rotate(order.begin(), order.begin() + start, order.end());
    along.resize(count);
    const double first = withinTurn(glyphs.at(order.first()).angle);
    for (int k = 0; k < count; ++k)
        along[k] = first + withinTurn(glyphs.at(order.at(k)).angle - first);
}

} // namespace

double leastArc(const Glyph &a, const Glyph &b, double gap)
{
    // The ink need not be centred on its point: what the two centres may be off each other is
    // added to the reach.
    const QPointF off = a.ink.center() - b.ink.center();
    const double reach = std::hypot((a.ink.width() + b.ink.width()) / 2, (a.ink.height() + b.ink.height()) / 2)
        + std::hypot(off.x(), off.y()) + gap;
    if (a.radius <= 0 || b.radius <= 0)
        return std::abs(a.radius - b.radius) >= reach ? 0.0 : 180.0;
    const double cosine = (a.radius * a.radius + b.radius * b.radius - reach * reach) / (2 * a.radius * b.radius);
    if (cosine >= 1)
        return 0.0;
    if (cosine <= -1)
        return 180.0;
    return qRadiansToDegrees(std::acos(cosine));
}

bool meet(const Glyph &a, double angleA, const Glyph &b, double angleB, double gap)
{
    const auto inkAt = [](const Glyph &glyph, double angle) {
        const double radians = qDegreesToRadians(angle);
        return glyph.ink.translated(glyph.radius * std::cos(radians), -glyph.radius * std::sin(radians));
    };
    return inkAt(a, angleA).adjusted(-gap, -gap, gap, gap).intersects(inkAt(b, angleB));
}

namespace {

// How far along the ring past a glyph at `angleA` another must stand so that, there and at
// every arc up to the one that keeps them apart at any turn, their boxes do not meet: the arc
// the wheel's turn here allows, often much less than that.
double leastArcHere(const Glyph &a, double angleA, const Glyph &b, double gap)
{
    constexpr double step = 0.05;
    const double anyTurn = leastArc(a, b, gap);
    double arc = anyTurn;
    while (arc >= step && !meet(a, angleA, b, angleA + arc - step, gap))
        arc -= step;
    return arc;
}

} // namespace

QVector<double> spread(const QVector<Glyph> &glyphs, double gap)
{
    const int count = glyphs.size();
    QVector<double> shown(count);
    for (int i = 0; i < count; ++i)
        shown[i] = glyphs.at(i).angle;
    if (count < 2)
        return shown;

    QVector<int> order;
    QVector<double> along;
    orderAlongRing(glyphs, order, along);
    const auto glyphAt = [&](int k) -> const Glyph & { return glyphs.at(order.at(k)); };
    QVector<QVector<double>> anyTurn(count, QVector<double>(count, 0.0));
    for (int i = 0; i < count; ++i)
        for (int j = i + 1; j < count; ++j)
            anyTurn[i][j] = anyTurn[j][i] = leastArc(glyphAt(i), glyphAt(j), gap);

    // A crowd (a run of glyphs along the ring) is packed from its first glyph, each as near its
    // own angle as the glyphs before it allow, then turned as a whole so that its glyphs are off
    // their angles by nothing on average. The room two glyphs need depends on where on the wheel
    // they stand: it is measured where they stood the round before, a few rounds, and a crowd
    // whose glyphs still meet then takes the room that holds at any turn.
    QVector<double> at(along);
    const auto arcBetween = [&](int i, int j, bool anywhere) {
        return anywhere ? anyTurn.at(i).at(j) : leastArcHere(glyphAt(i), at.at(i), glyphAt(j), gap);
    };
    const auto place = [&](int first, int last, bool anywhere) {
        QVector<double> offset(last - first + 1, 0.0);
        QVector<QVector<double>> arcs(last - first + 1);
        for (int j = first; j <= last; ++j)
            for (int k = j + 1; k <= last; ++k)
                arcs[j - first] << arcBetween(j, k, anywhere);
        double turn = 0.0;
        for (int k = first; k <= last; ++k) {
            double o = along.at(k) - along.at(first);
            for (int j = first; j < k; ++j)
                o = std::max(o, offset.at(j - first) + arcs.at(j - first).at(k - j - 1));
            offset[k - first] = o;
            turn += along.at(k) - o;
        }
        turn /= last - first + 1;
        for (int k = first; k <= last; ++k)
            at[k] = turn + offset.at(k - first);
    };
    // Glyphs are moved for boxes that meet, not for a gap narrower than asked: a glyph stays on
    // its degree while it can.
    const auto clash = [&](int i, int j, double turns) {
        return at.at(j) + turns - at.at(i) < anyTurn.at(i).at(j) && meet(glyphAt(i), at.at(i), glyphAt(j), at.at(j), 0.0);
    };
    const auto crowdClashes = [&](int first, int last) {
        for (int i = first; i <= last; ++i)
            for (int j = i + 1; j <= last; ++j)
                if (clash(i, j, 0.0))
                    return true;
        return false;
    };
    const auto settle = [&](int first, int last) {
        for (int round = 0; round < 3; ++round)
            place(first, last, false);
        if (crowdClashes(first, last))
            place(first, last, true);
    };

    // Each glyph alone at first; two crowds whose glyphs meet become one crowd, with all glyphs
    // between them, until none meet.
    QVector<int> crowdStart(count);
    std::iota(crowdStart.begin(), crowdStart.end(), 0);
    for (bool merged = true; merged;) {
        merged = false;
        for (int i = 0; i < count && !merged; ++i) {
            for (int j = i + 1; j < count && !merged; ++j) {
                if (crowdStart.at(i) == crowdStart.at(j) || !clash(i, j, 0.0))
                    continue;
                const int first = crowdStart.at(i);
                int last = j;
                while (last + 1 < count && crowdStart.at(last + 1) == crowdStart.at(j))
                    ++last;
                for (int k = first; k <= last; ++k)
                    crowdStart[k] = first;
                settle(first, last);
                merged = true;
            }
        }
    }
    // Crowds grown into the widest empty arc from both ends make one crowd of the whole ring.
    bool acrossStart = false;
    for (int i = 0; i < count && !acrossStart; ++i)
        for (int j = 0; j < i && !acrossStart; ++j)
            acrossStart = clash(i, j, 360.0);
    if (acrossStart)
        place(0, count - 1, true);

    for (int k = 0; k < count; ++k)
        shown[order.at(k)] = at.at(k) + (glyphs.at(order.at(k)).angle - along.at(k));
    return shown;
}

} // namespace RingGlyphSpread
