#include "ZoneLocation.h"

#include "TzdataZone.h"

#include <QFile>
#include <QIODevice>

namespace {

// One signed angle of `degreeDigits` digits of degrees, then minutes and optionally seconds:
// "+4230" or "-720041" for a latitude (2 degree digits), "+00131" or "+0023206" for a longitude (3).
std::optional<double> parseAngle(QStringView text, int degreeDigits, double limit)
{
    if (text.size() != degreeDigits + 3 && text.size() != degreeDigits + 5)
        return std::nullopt;
    const QChar sign = text.at(0);
    if (sign != QLatin1Char('+') && sign != QLatin1Char('-'))
        return std::nullopt;
    for (const QChar c : text.mid(1)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    const int degrees = text.mid(1, degreeDigits).toInt();
    const int minutes = text.mid(1 + degreeDigits, 2).toInt();
    const int seconds = text.size() == degreeDigits + 5 ? text.mid(3 + degreeDigits, 2).toInt() : 0;
    if (minutes > 59 || seconds > 59)
        return std::nullopt;
    const double value = degrees + minutes / 60.0 + seconds / 3600.0;
    if (value > limit)
        return std::nullopt;
    return sign == QLatin1Char('-') ? -value : value;
}

std::optional<ZoneLocation::Location> findInFile(const QString &path, const QString &zoneId)
{
    QFile table(path);
    if (!table.open(QIODevice::ReadOnly))
        return std::nullopt;
    return ZoneLocation::findInTable(table, zoneId);
}

} // namespace

namespace ZoneLocation {

std::optional<Location> parseCoordinates(const QString &text)
{
    // The longitude's sign is the first one after the latitude's.
    int split = -1;
    for (int i = 1; i < text.size() && split < 0; ++i) {
        if (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-'))
            split = i;
    }
    if (split < 0)
        return std::nullopt;
    const QStringView all(text);
    // Both angles are written to the same precision: minutes, or seconds.
    if (text.size() - split != split + 1)
        return std::nullopt;
    const std::optional<double> latitude = parseAngle(all.left(split), 2, 90);
    const std::optional<double> longitude = parseAngle(all.mid(split), 3, 180);
    if (!latitude || !longitude)
        return std::nullopt;
    return Location{*latitude, *longitude};
}

std::optional<Location> findInTable(QIODevice &table, const QString &zoneId)
{
    if (zoneId.isEmpty() || table.size() > maximumBytes)
        return std::nullopt;
    // Read no further than the cap, whatever the device says of its size (a pipe has none).
    const QByteArray text = table.read(maximumBytes + 1);
    if (text.size() > maximumBytes)
        return std::nullopt;
    for (const QByteArray &line : text.split('\n')) {
        if (line.startsWith('#'))
            continue;
        // codes, coordinates, zone id[, comment]
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() >= 3 && QString::fromUtf8(fields.at(2).trimmed()) == zoneId)
            return parseCoordinates(QString::fromLatin1(fields.at(1).trimmed()));
    }
    return std::nullopt;
}

std::optional<Location> find(const QString &zoneId)
{
    const QString folder = TzdataZone::zoneFolder();
    if (const std::optional<Location> found = findInFile(folder + QStringLiteral("/zone1970.tab"), zoneId))
        return found;
    return findInFile(folder + QStringLiteral("/zone.tab"), zoneId);
}

}
