#pragma once

#include <QString>

// Angles as the tables print them: whole degrees, the glyph font's degree mark (U+F526),
// minutes and seconds, the seconds cut off rather than rounded. Drawn in the glyph font.
namespace DegreeText {

// "-0\uF52619'41\"" for -0.328: a negative angle keeps its minus sign even when its whole
// degrees are 0, so a declination just south of the equator does not read as north.
// An empty text when the angle is no number (see Calculation::toDegMinSec).
QString angle(double degrees);
// The sign's glyph, a blank and the angle within the sign; an empty text when there is no sign
// (a position that is no number).
QString inSign(int sign, double degreeInSign);

}
