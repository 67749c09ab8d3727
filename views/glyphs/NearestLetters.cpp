/*
 * Finds the glyphs under an ambiguous click in two passes: the first measures the visible items
 * and finds the nearest, the second gathers those about as near.
 */
#include "NearestLetters.h"

#include "GlobalOptions.h"
#include "PainterLetter.h"

#include <QLineF>

QList<PainterLetter *> nearestLetters(const QList<PainterLetter *> &items, const QPointF &click)
{
    QList<PainterLetter *> shown;
    QList<float> distances;
    PainterLetter *best = nullptr;
    // Distances are never negative, so -1 marks that no item has been measured yet.
    float bestDistance = -1.0f;
    for (PainterLetter *item : items) {
        if (!item->isVisible())
            continue;
        const float distance = static_cast<float>(QLineF(item->centre(), click).length());
        shown << item;
        distances << distance;
        if (bestDistance == -1.0f || bestDistance > distance) {
            best = item;
            bestDistance = distance;
        }
    }
    if (!best)
        return {};

    // With a unit of 4 and distances 10, 13 and 15, the limit is 14 and the first two are
    // returned.
    const float unit = static_cast<float>(GlobalOptions::ppp());
    QList<PainterLetter *> found{best};
    for (int i = 0; i < shown.size(); ++i) {
        if (shown.at(i) != best && bestDistance - unit <= distances.at(i) && distances.at(i) <= bestDistance + unit)
            found << shown.at(i);
    }
    return found;
}
