#include "FittedText.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

const QString ellipsis(QChar(0x2026));

// The start of `text` that fits `width` with "…" after it.
QString withEllipsis(const QString &text, const QFontMetricsF &metrics, qreal width)
{
    if (metrics.horizontalAdvance(text + ellipsis) <= width)
        return text + ellipsis;
    const QString elided = metrics.elidedText(text, Qt::ElideRight, width);
    // The text fits alone but not with "…": the ellipsis takes the room of its last letters.
    return elided.endsWith(ellipsis) ? elided : metrics.elidedText(text + ellipsis, Qt::ElideRight, width);
}

} // namespace

namespace FittedText {

QList<Line> lines(const QString &text, const QFont &font, const QRectF &box, int alignment,
                  const QPaintDevice *device)
{
    const QFontMetricsF metrics(font, device);
    const qreal lineHeight = metrics.height();
    // A box lower than one line still shows the line's start rather than nothing.
    const int room = std::max(1, int(std::floor(box.height() / lineHeight)));
    // Line breaks in the text end a line; every other break falls where the box's width says.
    QString flowing = text;
    flowing.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(flowing, font, const_cast<QPaintDevice *>(device));
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    QList<Line> shown;
    while (shown.size() < room) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(box.width());
        const int start = line.textStart();
        const bool cut = shown.size() + 1 == room && start + line.textLength() < flowing.size();
        // The last line that fits, when text remains, is as much as the width holds of the text
        // up to its next line break, ended with "…".
        const QString words = cut ? flowing.mid(start).section(QChar::LineSeparator, 0, 0)
                                  : flowing.mid(start, line.textLength());
        shown.append({cut ? withEllipsis(words.simplified(), metrics, box.width()) : words.trimmed(), QRectF()});
    }
    layout.endLayout();

    const qreal height = shown.size() * lineHeight;
    qreal top = box.top();
    if (height > box.height())
        top = box.top(); // the one line's start, cut at the bottom only
    else if (alignment & Qt::AlignBottom)
        top = box.bottom() - height;
    else if (alignment & Qt::AlignVCenter)
        top = box.top() + (box.height() - height) / 2;
    for (Line &line : shown) {
        line.rect = QRectF(box.left(), top, box.width(), lineHeight);
        top += lineHeight;
    }
    return shown;
}

void paint(QPainter *painter, const QString &text, const QRectF &box, int alignment)
{
    const int horizontal = alignment & Qt::AlignHorizontal_Mask;
    for (const Line &line : lines(text, painter->font(), box, alignment, painter->device()))
        painter->drawText(line.rect, horizontal | Qt::AlignTop | Qt::TextSingleLine, line.text);
}

}
