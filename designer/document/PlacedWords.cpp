/*
 * Lays the whole text out once without painting, then walks the finished lines and paints each
 * word on its own at the place the layout gave it. Line breaks, alignment and word order thus come
 * from the full text, while the painter is handed pieces without blanks.
 */
#include "PlacedWords.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

#include <limits>

bool PlacedWords::needed(const QString &text)
{
    for (const QChar c : text) {
        const QChar::Direction direction = c.direction();
        if (direction == QChar::DirR || direction == QChar::DirAL)
            return true;
    }
    return false;
}

void PlacedWords::draw(QPainter *painter, const QRectF &rect, int flags, const QString &text)
{
    QString laidOut = text;
    // QTextLayout breaks a line at a line separator, not at a newline. One character replaces one,
    // so positions stay the same.
    laidOut.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(laidOut, painter->font(), painter->device());
    QTextOption option(Qt::Alignment(flags) & Qt::AlignHorizontal_Mask);
    option.setTextDirection(painter->layoutDirection());
    option.setWrapMode((flags & Qt::TextWordWrap) ? QTextOption::WordWrap : QTextOption::ManualWrap);
    layout.setTextOption(option);
    // Goes between lines only, not above the first; a font with negative leading counts as having
    // none.
    const qreal leading = qMax(qreal(0), QFontMetricsF(painter->font(), painter->device()).leading());
    qreal height = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text the line takes, so it is set before the height is read
        // and the next line is made.
        line.setLineWidth(rect.width());
        if (line.lineNumber() > 0)
            height += leading;
        line.setPosition(QPointF(0, height));
        height += line.height();
    }
    layout.endLayout();

    painter->save();
    // Narrows a clip the painter already has rather than replacing it; restore() brings the former
    // one back.
    painter->setClipRect(rect, Qt::IntersectClip);
    for (int l = 0; l < layout.lineCount(); ++l) {
        const QTextLine line = layout.lineAt(l);
        const int end = line.textStart() + line.textLength();
        int start = line.textStart();
        while (start < end) {
            while (start < end && laidOut.at(start).isSpace())
                ++start;
            int wordEnd = start;
            while (wordEnd < end && !laidOut.at(wordEnd).isSpace())
                ++wordEnd;
            // Only blanks were left on this line.
            if (wordEnd == start)
                break;
            // The word's left edge: the leftmost pen position of its glyphs, whatever their order.
            qreal left = std::numeric_limits<qreal>::max();
            for (const QGlyphRun &run : line.glyphRuns(start, wordEnd - start)) {
                for (const QPointF &position : run.positions())
                    left = qMin(left, position.x());
            }
            // The maximum remains when the word gave no glyphs, and nothing is painted. Drawing at
            // a point takes the baseline, hence the ascent added to the line's top.
            if (left != std::numeric_limits<qreal>::max())
                painter->drawText(QPointF(rect.left() + left, rect.top() + line.y() + line.ascent()),
                                  laidOut.mid(start, wordEnd - start));
            start = wordEnd;
        }
    }
    painter->restore();
}
