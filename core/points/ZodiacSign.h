#pragma once

#include <QMap>
#include <QString>

// One sign of the zodiac. The sign of an ecliptic longitude x (0-360) is floor(x / 30),
// 0 Aries to 11 Pisces, the key of zodiacSigns() everywhere in the program.
struct ZodiacSign
{
    QString name;    // lower-case English word through translation ("aries")
    QString glyph;   // one character of the glyph font: U+F500 + sign index
    QString element; // "fire", "earth", "air", "water"
    QString quality; // "cardinal", "fixed", "mutable"
    int ruler = -1;  // chart-point id of the ruling point
};

// The twelve signs by index; built on first use and never changed.
const QMap<int, ZodiacSign> &zodiacSigns();
// A copy of a sign; an index outside 0-11 gives a record with empty texts.
ZodiacSign zodiacSignAt(int index);
