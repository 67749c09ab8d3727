/*
 * Builds angle texts for tables: inSign puts the sign's glyph and a blank before the text that
 * angle assembles from Calculation::toDegMinSec.
 */
#include "DegreeText.h"

#include "Calculation.h"
#include "ZodiacSign.h"

#include <QChar>

namespace {
const QChar degreeMark(ushort(0xF526));
}

QString DegreeText::angle(double degrees)
{
    const std::optional<DegMinSec> value = Calculation::toDegMinSec(degrees);
    if (!value)
        return QString();
    const DegMinSec &parts = *value;
    // The minus comes from the separate flag, and qAbs strips the degrees' own sign so it cannot
    // appear twice.
    return QStringLiteral("%1%2%3%4'%5\"")
        .arg(parts.negative ? QStringLiteral("-") : QString())
        .arg(qAbs(parts.degrees))
        .arg(degreeMark)
        .arg(parts.minutes)
        .arg(parts.seconds);
}

QString DegreeText::inSign(int sign, double degreeInSign)
{
    if (sign < 0 || sign > 11)
        return QString();
    return zodiacSignAt(sign).glyph + QLatin1Char(' ') + angle(degreeInSign);
}
