#pragma once

#include <QRectF>
#include <QString>

class QPainter;

// Paints a text that holds right-to-left letters word by word, each word where the text's own
// layout puts it. A page is recorded for the print cache and played back into the preview and
// the PDF, and a recording plays each run of one direction back as a text of its own, laid out
// left to right: the blanks at the edges of a right-to-left run then move to its other side, and
// the blanks between a right-to-left word and digits vanish. A word has no blanks at its edges,
// so it plays back where it was painted. Pure functions, the thread of the painter.
namespace PlacedWords {

// Whether the text holds a right-to-left letter (Hebrew, Arabic and the like).
bool needed(const QString &text);

// As QPainter::drawText(rect, flags, text) with the painter's font: wrapped at words when flags
// hold Qt::TextWordWrap, aligned by the flags' horizontal alignment, from the rectangle's top,
// clipped to it.
void draw(QPainter *painter, const QRectF &rect, int flags, const QString &text);

} // namespace PlacedWords
