/*
 * Picks Letter or A4 by cutting the territory out of a locale name and looking it up in a fixed
 * list; an empty territory makes fromEnvironment() go on to the next variable and ofLocaleName()
 * settle on A4.
 */
#include "LocalePaper.h"

#include <QStringList>

namespace {
// The territories whose paper is Letter (the Unicode CLDR's paper-size data).
const QStringList letterTerritories = {QStringLiteral("US"), QStringLiteral("CA"), QStringLiteral("MX"),
                                       QStringLiteral("PR"), QStringLiteral("BZ"), QStringLiteral("CL"),
                                       QStringLiteral("CO"), QStringLiteral("CR"), QStringLiteral("GT"),
                                       QStringLiteral("NI"), QStringLiteral("PA"), QStringLiteral("PH"),
                                       QStringLiteral("SV"), QStringLiteral("VE")};
} // namespace

namespace LocalePaper {

QString territoryOf(const QString &name)
{
    // language[_TERRITORY][.codeset][@modifier]
    QString locale = name.section(QLatin1Char('@'), 0, 0).section(QLatin1Char('.'), 0, 0);
    const int separator = locale.indexOf(QLatin1Char('_'));
    // Below 1 covers both a name without an underscore (-1) and one that starts with it (0).
    if (separator < 1)
        return QString();
    const QString territory = locale.mid(separator + 1);
    // A numeric region as in "es_419" counts as no territory.
    if (territory.size() != 2 || !territory.at(0).isLetter() || !territory.at(1).isLetter())
        return QString();
    return territory.toUpper();
}

QPageSize::PageSizeId ofLocaleName(const QString &name)
{
    return letterTerritories.contains(territoryOf(name)) ? QPageSize::Letter : QPageSize::A4;
}

QPageSize::PageSizeId fromEnvironment()
{
    // An unset variable reads as an empty name and is passed over like "C".
    for (const char *variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QString name = qEnvironmentVariable(variable);
        if (!territoryOf(name).isEmpty())
            return ofLocaleName(name);
    }
    return QPageSize::A4;
}

}
