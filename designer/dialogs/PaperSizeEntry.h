#pragma once

#include <QString>

// One row of the page properties dialog's paper-size list: its text and, unless it is the
// "Custom" row or a blank row, its size in inches (unit 0) or millimetres (unit 1). Plain value.
struct PaperSizeEntry
{
    QString name;
    double width = 0.0;
    double height = 0.0;
    int unit = 0;
    bool custom = true;
};
