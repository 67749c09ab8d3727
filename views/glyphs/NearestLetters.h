#pragma once

#include <QList>
#include <QPointF>

class PainterLetter;

// The glyph items a click means, for views whose glyphs overlap: the visible item whose centre
// lies nearest to the click (the first of equals), followed, in the given order, by every
// other visible item whose distance lies within one layout unit of that nearest distance.
// Hidden items stand for glyphs the view no longer shows and are never meant.
QList<PainterLetter *> nearestLetters(const QList<PainterLetter *> &items, const QPointF &click);
