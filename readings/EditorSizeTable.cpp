/*
 * Converts font sizes between a stored and a displayed scale, stored being displayed times the
 * unit. Standard sizes go through a table of whole numbers, any other size is scaled directly, and
 * convertFontSizes() applies this to each point size in a text.
 */
#include "EditorSizeTable.h"

#include <QFontDatabase>
#include <QRegularExpression>

#include <cmath>

// A unit of zero or less becomes 1, so displayedSize() never divides by zero.
EditorSizeTable::EditorSizeTable(double unit) : unit(unit > 0 ? unit : 1.0)
{
    const QList<int> sizes = QFontDatabase::standardSizes();
    for (int size : sizes)
        table.append({size, static_cast<int>(size * this->unit)});
}

double EditorSizeTable::storedSize(double displayed) const
{
    for (const QPair<int, int> &pair : table)
        if (pair.first == displayed)
            return pair.second;
    return displayed * unit;
}

double EditorSizeTable::displayedSize(double stored) const
{
    // With a unit of 1.33, 10 is stored as 13; the table gives 10 back, where division would give
    // 9.77.
    for (const QPair<int, int> &pair : table)
        if (pair.second == stored)
            return pair.first;
    return stored / unit;
}

QString EditorSizeTable::sizeText(double size)
{
    return QString::number(std::round(size * 100.0) / 100.0);
}

QString EditorSizeTable::convertFontSizes(const QString &html, Direction direction) const
{
    // The number must be followed by "pt" at once: "font-size:14px" (pasted text) or a keyword
    // is no point size, and the text after it is not part of a size either.
    static const QRegularExpression pointSize(QStringLiteral("font-size:\\s*(\\d+(?:\\.\\d*)?|\\.\\d+)pt"));
    QString result;
    result.reserve(html.size());
    int from = 0;
    QRegularExpressionMatchIterator matches = pointSize.globalMatch(html);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        const double size = match.captured(1).toDouble();
        const double converted = direction == ToDisplayed ? displayedSize(size) : storedSize(size);
        // Only the number is replaced: "pt" is copied with the next piece.
        result += html.midRef(from, match.capturedStart(1) - from);
        result += sizeText(converted);
        from = match.capturedEnd(1);
    }
    result += html.midRef(from);
    return result;
}
