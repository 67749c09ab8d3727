#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The font sizes of the reading-text editor in their two forms: the displayed size the user
// picks (and the stored texts carry) and the size the editor's document holds, the displayed
// size times the layout unit. The standard sizes pair up by a table of truncated products, so
// that texts written by earlier versions keep their sizes; any other size converts by the unit
// itself. A value type, any thread.
class EditorSizeTable
{
public:
    enum Direction { ToDisplayed, ToStored };

    explicit EditorSizeTable(double unit);

    // Pairs of (displayed, stored) size, one per standard font size, in that order.
    const QList<QPair<int, int>> &pairs() const { return table; }
    double storedSize(double displayed) const;
    double displayedSize(double stored) const;
    // Every "font-size:" given in points gets its size in the other form. Sizes in any other
    // unit, and everything around the sizes, stay as they are.
    QString convertFontSizes(const QString &html, Direction direction) const;
    // A size as the size list and the stored texts write it: whole sizes without decimals.
    static QString sizeText(double size);

private:
    double unit;
    QList<QPair<int, int>> table;
};
