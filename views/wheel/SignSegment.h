#pragma once

#include <QColor>
#include <QList>
#include <QString>

// One sign of the zodiac ring as the wheel styles paint it. Handed to a house segment, the
// index also gives the house number (index + 1).
struct SignSegment
{
    int index = 0;
    QColor colorA; // first colour of the band gradient
    QColor colorB; // second colour of both gradients
    QColor colorC; // first colour of the rim gradient
    QString glyph; // one character of the glyph font
};

// Aries to Pisces with their built-in colours.
QList<SignSegment> defaultSignSegments();
