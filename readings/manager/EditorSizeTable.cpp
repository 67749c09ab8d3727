/*
 * Converts font sizes between the displayed and the document form, first by a table of whole
 * sizes, then by the unit.
 */
#include "EditorSizeTable.h"

#include "ReadingMarkup.h"

#include <QFontDatabase>

#include <cmath>

// With a unit of 1.25, size 10 pairs with 12, cut from 12.5. A unit that is not positive counts as
// 1.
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
    // The table takes 12 back to 10, where dividing would give 9.6; the first match wins.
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
    // Pasted text may carry sizes in pixels; only point sizes are the editor's own.
    return ReadingMarkup::replacePointSizes(html, [this, direction](double size) {
        return sizeText(direction == ToDisplayed ? displayedSize(size) : storedSize(size));
    });
}
