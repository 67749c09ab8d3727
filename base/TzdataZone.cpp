#include "TzdataZone.h"

#include <QDebug>
#include <QFile>
#include <QHash>
#include <QSet>

#include <cctz/civil_time.h>
#include <cctz/time_zone.h>

namespace TzdataZone {

QString zoneFolder()
{
    const QString folder = qEnvironmentVariable("TZDIR");
    return folder.isEmpty() ? QStringLiteral("/usr/share/zoneinfo") : folder;
}

namespace {

// tzdata.zi names every zone ("Z id ...") and link ("L target id") of the installed tzdata. Read
// whole and scanned in place: most of its lines are rules, which are passed over without being
// split (the reading is on the way to the window's first frame).
QSet<QString> readZoneIds()
{
    QSet<QString> ids;
    QFile file(zoneFolder() + QStringLiteral("/tzdata.zi"));
    if (!file.open(QIODevice::ReadOnly)) {
        qWarning() << "time zones: cannot read" << file.fileName() << "- no zone is known";
        return ids;
    }
    const QByteArray text = file.readAll();
    int begin = 0;
    while (begin < text.size()) {
        int end = text.indexOf('\n', begin);
        if (end < 0)
            end = text.size();
        int first = begin;
        while (first < end && (text.at(first) == ' ' || text.at(first) == '\t'))
            ++first;
        if (first < end && (text.at(first) == 'Z' || text.at(first) == 'L')) {
            const QList<QByteArray> fields = text.mid(first, end - first).simplified().split(' ');
            if (fields.size() >= 2 && fields.at(0) == "Z")
                ids.insert(QString::fromUtf8(fields.at(1)));
            else if (fields.size() >= 3 && fields.at(0) == "L")
                ids.insert(QString::fromUtf8(fields.at(2)));
        }
        begin = end + 1;
    }
    return ids;
}

const QSet<QString> &knownIds()
{
    static const QSet<QString> ids = readZoneIds();
    return ids;
}

// Loading a zone reads and parses its file; a lookup in a loaded zone is far cheaper. Only listed
// ids reach the loader, which would also take paths and fixed offsets, and only they are kept.
std::optional<cctz::time_zone> zoneOf(const QString &id)
{
    thread_local QHash<QString, std::optional<cctz::time_zone>> zones;
    const auto found = zones.constFind(id);
    if (found != zones.constEnd())
        return found.value();
    if (!knownIds().contains(id))
        return std::nullopt;
    std::optional<cctz::time_zone> zone;
    cctz::time_zone loaded;
    if (cctz::load_time_zone(id.toStdString(), &loaded))
        zone = loaded;
    zones.insert(id, zone);
    return zone;
}

const cctz::civil_second unixEpoch(1970, 1, 1, 0, 0, 0);

} // namespace

bool isKnown(const QString &id)
{
    return knownIds().contains(id);
}

std::optional<int> civilOffsetSeconds(const QString &id, const QDate &date, const QTime &time)
{
    const std::optional<CivilReading> reading = civilReading(id, date, time);
    if (!reading)
        return std::nullopt;
    return reading->offsetBefore;
}

std::optional<CivilReading> civilReading(const QString &id, const QDate &date, const QTime &time)
{
    if (!date.isValid() || !time.isValid())
        return std::nullopt;
    const std::optional<cctz::time_zone> zone = zoneOf(id);
    if (!zone)
        return std::nullopt;
    int year = 0, month = 0, day = 0;
    date.getDate(&year, &month, &day);
    const cctz::civil_second civil(year, month, day, time.hour(), time.minute(), time.second());
    // pre is the instant reckoned with the offset in force before a change: the earlier instant of
    // a doubled civil time, the old offset for a skipped one; post the same with the new offset.
    const cctz::time_zone::civil_lookup found = zone->lookup(civil);
    const auto offsetOf = [&civil](const cctz::time_point<cctz::seconds> &instant) {
        return static_cast<int>((civil - unixEpoch) - instant.time_since_epoch().count());
    };
    CivilReading reading;
    reading.offsetBefore = offsetOf(found.pre);
    reading.offsetAfter = offsetOf(found.post);
    if (found.kind == cctz::time_zone::civil_lookup::SKIPPED)
        reading.kind = CivilReading::Kind::Skipped;
    else if (found.kind == cctz::time_zone::civil_lookup::REPEATED)
        reading.kind = CivilReading::Kind::Repeated;
    return reading;
}

std::optional<int> instantOffsetSeconds(const QString &id, const QDateTime &instant)
{
    if (!instant.isValid())
        return std::nullopt;
    const std::optional<cctz::time_zone> zone = zoneOf(id);
    if (!zone)
        return std::nullopt;
    const cctz::time_point<cctz::seconds> point(cctz::seconds(instant.toSecsSinceEpoch()));
    return zone->lookup(point).offset;
}

} // namespace TzdataZone
