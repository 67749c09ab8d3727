/*
 * Works out the texts to look for and maps drawn glyphs to Unicode.
 */
#include "PrintedAngles.h"

#include "DegreeText.h"
#include "ZodiacSign.h"

#include <cmath>

namespace {
const QChar degreeGlyph(0xF526);
}

QStringList PrintedAngles::full(double degrees)
{
    // A twentieth of an arc second. Just below 10 degrees lies 9°59'59.95", which is cut to 59
    // seconds, so both texts count.
    const double edge = 0.05 / 3600.0;
    QStringList texts{DegreeText::angle(degrees - edge), DegreeText::angle(degrees), DegreeText::angle(degrees + edge)};
    texts.removeDuplicates();
    return texts;
}

// 45.51 lies in sign 1 at 15.51 degrees, which gives 15 degrees and 30 minutes.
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

QString PrintedAngles::asRead(QString drawn)
{
    drawn.replace(degreeGlyph, QChar(0x00B0));
    for (int sign = 0; sign < 12; ++sign)
        drawn.replace(QChar(0xF500 + sign), QChar(0x2648 + sign));
    return drawn;
}
