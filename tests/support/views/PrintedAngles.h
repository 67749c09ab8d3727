#pragma once

#include <QString>
#include <QStringList>

// The texts the report tables print for reference angles (swetest's), for tests that look for
// them in painted or PDF texts. The tables cut seconds (and the monthly table minutes) off.
namespace PrintedAngles {

// The texts an angle may be printed as: its own, or its neighbour's when it lies on a second's edge.
QStringList full(double degrees);
// A cell of the monthly table: sign glyph, a blank, whole degrees and minutes in the sign, both cut off.
QString monthCell(double longitude);
// A drawn text as a PDF's text layer should give it back: the glyph font's degree mark as the
// degree sign U+00B0, its sign glyphs as Unicode's zodiac symbols U+2648-U+2653.
QString asRead(QString drawn);

}
