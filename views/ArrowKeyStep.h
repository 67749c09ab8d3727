#pragma once

#include <QList>
#include <QRectF>

// Where an arrow key leads among the parts of a painted view that the keyboard walks (the bars
// of the period table, the cells of the aspect grid): to the nearest part lying that way,
// preferring one in the same row (Left, Right) or the same column (Up, Down), so that Right runs
// along a row and Down along a column as the eye reads them, and jumps a gap only where the row
// or column holds no further part. Pure functions of the parts' rectangles; any thread.
class ArrowKeyStep
{
public:
    // The index the key leads to from `from` among `parts`; `from` itself when no part lies that
    // way or the key is no arrow; the first part (see first()) when `from` is no index of them.
    static int step(const QList<QRectF> &parts, int from, int key);
    // The part the walk starts at: the top one, the leftmost of the top ones; -1 for none.
    static int first(const QList<QRectF> &parts);
    static bool isArrow(int key);
    // Return or the keypad's Enter: what a click on the chosen part does.
    static bool isEnter(int key);
};
