#include "ArrowKeyStep.h"

#include <Qt>

#include <cmath>
#include <limits>

namespace {

// How far `to` lies beyond `from` the key's way (<= 0: not that way), and how far it lies aside.
struct ArrowKeyOffset
{
    double along;
    double aside;
    bool sameLine;
};

ArrowKeyOffset arrowKeyOffset(const QRectF &from, const QRectF &to, int key)
{
    const QPointF a = from.center();
    const QPointF b = to.center();
    const bool horizontal = key == Qt::Key_Left || key == Qt::Key_Right;
    const double sign = (key == Qt::Key_Right || key == Qt::Key_Down) ? 1.0 : -1.0;
    ArrowKeyOffset offset;
    offset.along = sign * (horizontal ? b.x() - a.x() : b.y() - a.y());
    offset.aside = std::abs(horizontal ? b.y() - a.y() : b.x() - a.x());
    // The same row: the rectangles share some height; the same column: some width.
    offset.sameLine = horizontal ? (to.top() < from.bottom() && to.bottom() > from.top())
                                 : (to.left() < from.right() && to.right() > from.left());
    return offset;
}

} // namespace

bool ArrowKeyStep::isArrow(int key)
{
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up || key == Qt::Key_Down;
}

bool ArrowKeyStep::isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

int ArrowKeyStep::first(const QList<QRectF> &parts)
{
    int best = -1;
    for (int k = 0; k < parts.size(); ++k) {
        if (best < 0 || parts.at(k).top() < parts.at(best).top()
            || (parts.at(k).top() == parts.at(best).top() && parts.at(k).left() < parts.at(best).left()))
            best = k;
    }
    return best;
}

int ArrowKeyStep::step(const QList<QRectF> &parts, int from, int key)
{
    if (from < 0 || from >= parts.size())
        return first(parts);
    if (!isArrow(key))
        return from;
    // A part in the same line wins over any other, the nearest along the line first (the one
    // less aside where two are as near); among the others a part aside counts twice its distance
    // aside.
    int best = from;
    bool bestSameLine = false;
    double bestScore = std::numeric_limits<double>::max();
    for (int k = 0; k < parts.size(); ++k) {
        if (k == from)
            continue;
        const ArrowKeyOffset offset = arrowKeyOffset(parts.at(from), parts.at(k), key);
        if (offset.along <= 0.5)
            continue;
        const double score = offset.sameLine ? offset.along + 1e-3 * offset.aside : offset.along + 2.0 * offset.aside;
        if ((offset.sameLine && !bestSameLine) || (offset.sameLine == bestSameLine && score < bestScore)) {
            best = k;
            bestSameLine = offset.sameLine;
            bestScore = score;
        }
    }
    return best;
}
