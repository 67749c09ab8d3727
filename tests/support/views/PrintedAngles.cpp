#include "PrintedAngles.h"

#include "DegreeText.h"
#include "ZodiacSign.h"

#include <cmath>

namespace {
const QChar degreeGlyph(0xF526);
}

QStringList PrintedAngles::full(double degrees)
{
    const double edge = 0.05 / 3600.0;
    QStringList texts{DegreeText::angle(degrees - edge), DegreeText::angle(degrees), DegreeText::angle(degrees + edge)};
    texts.removeDuplicates();
    return texts;
}

QString PrintedAngles::monthCell(double longitude)
{
    const int sign = int(std::floor(longitude / 30.0));
    const double inSign = longitude - 30.0 * sign;
    const int whole = int(std::floor(inSign));
    return QStringLiteral("%1 %2%3%4'")
        .arg(zodiacSignAt(sign).glyph)
        .arg(whole)
        .arg(degreeGlyph)
        .arg(int((inSign - whole) * 60.0));
}
