#include "ZoneCity.h"

#include "CityDatabase.h"

#include <QTimeZone>

namespace {
// A name reduced to its lower-case letters and digits, accents dropped: a zone id spells
// "St_Johns" and "Sao_Paulo" where the city table has "St. John's" and "São Paulo".
QString nameKey(const QString &name)
{
    QString key;
    for (const QChar c : name.normalized(QString::NormalizationForm_D)) {
        if (c.isLetterOrNumber())
            key.append(c.toLower());
    }
    return key;
}
} // namespace

namespace ZoneCity {

QString computerZoneId()
{
    QString id = QString::fromLocal8Bit(qgetenv("TZ")).trimmed();
    if (id.startsWith(QLatin1Char(':')))
        id.remove(0, 1);
    const QString folder = QStringLiteral("zoneinfo/");
    const int inFolder = id.lastIndexOf(folder);
    if (inFolder >= 0)
        id = id.mid(inFolder + folder.size());
    if (id.isEmpty() || id.startsWith(QLatin1Char('/')))
        id = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    return id;
}

std::optional<CityData> find(const QString &zoneId, CityDatabase &cities)
{
    const int slash = zoneId.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return std::nullopt;
    const QString name = nameKey(zoneId.mid(slash + 1));
    if (name.isEmpty())
        return std::nullopt;
    std::optional<CityData> beginning;
    for (const CityData &city : cities.inZone(zoneId)) {
        const QString cityName = nameKey(city.city());
        if (cityName == name)
            return city;
        if (!beginning && cityName.startsWith(name))
            beginning = city;
    }
    return beginning;
}

}
