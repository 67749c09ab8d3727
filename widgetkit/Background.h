#pragma once

#include <QColor>
#include <QImage>

// A page background chosen in the colour dialog: a colour, an optional picture and how they are
// used. Mode: 1 picture at its own size, 2 picture fitted to the area, 3 colour only with the
// own-size choice kept, 4 colour only with the fitted choice kept, -1 cancelled, 0 an Ok that
// was refused. Plain value.
struct background
{
    QColor color;
    QImage image;
    signed char mode = -1;
};
