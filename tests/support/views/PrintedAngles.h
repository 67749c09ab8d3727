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

}
