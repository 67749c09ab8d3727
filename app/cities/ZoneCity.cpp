#include "ZoneCity.h"

#include "CityDatabase.h"

#include <QTimeZone>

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
    const QString name = zoneId.mid(slash + 1).replace(QLatin1Char('_'), QLatin1Char(' '));
    if (name.isEmpty())
        return std::nullopt;
    std::optional<CityData> beginning;
    for (const CityData &city : cities.search(name)) {
        if (city.timeZone() != zoneId)
            continue;
        if (city.city().compare(name, Qt::CaseInsensitive) == 0)
            return city;
        if (!beginning)
            beginning = city;
    }
    return beginning;
}

}
