#pragma once

#include "StyleSheetCatalogue.h"

#include <QColor>

// One colour theme of the style object: its sheet texts and the tint that recolours colours and
// images. Plain value, copied in and out of the style object's theme list.
struct StyleTheme
{
    StyleSheetCatalogue::Sheets sheets;
    QColor tint = QColor(255, 255, 255, 255);
    // True for the base theme: the tint operations hand their input back unchanged.
    bool untinted = false;
};
