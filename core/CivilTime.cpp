#include "CivilTime.h"

#include "TimeZone.h"
#include "TzdataZone.h"

namespace {
constexpr double millisecondsPerDay = 86400.0 * 1000.0;

// Whether the record's offset comes from its zone rather than from the typed hours.
bool followsZone(const PersonalData &place)
{
    return place.autoDst && !place.useUtc && !place.timeZone.isEmpty();
}
} // namespace

namespace CivilTime {

int offsetSeconds(float hours)
{
    return offsetHoursToSeconds(hours);
}

QDateTime atOffset(const QDateTime &civil, int offsetSeconds)
{
    if (!civil.isValid())
        return {};
    return QDateTime(civil.date(), civil.time(), Qt::OffsetFromUTC, offsetSeconds);
}

QDateTime moment(PersonalData place, const QDate &date, const QTime &time)
{
    place.date = date;
    place.time = time;
    return place.dateTime();
}

QDateTime localTime(const PersonalData &place, const QDateTime &instant)
{
    if (!instant.isValid())
        return instant;
    int offset = 0;
    if (followsZone(place))
        offset = TzdataZone::instantOffsetSeconds(place.timeZone, instant).value_or(0);
    // Two readings settle it: the first may land on a civil time that occurs twice, whose
    // reading names the other instant; the second reads the time of the right one.
    PersonalData probe = place;
    for (int pass = 0; pass < 2; ++pass) {
        probe.setDateTime(instant.toOffsetFromUtc(offset));
        const std::optional<int> read = probe.utcOffsetSeconds();
        if (!read)
            return instant;
        offset = *read;
    }
    return instant.toOffsetFromUtc(offset);
}

QDateTime present(const PersonalData &place)
{
    return localTime(place, QDateTime::currentDateTimeUtc());
}

QDateTime dayStart(const PersonalData &place, const QDate &day)
{
    // A midnight the zone skips is read at the offset before the change: that instant is the
    // day's first, and it carries the offset in force from then on.
    const QDateTime reading = moment(place, day, QTime(0, 0));
    return reading.isValid() ? localTime(place, reading.toUTC()) : reading;
}

std::optional<float> dayStartOffsetHours(const PersonalData &place, const QDate &day)
{
    const QDateTime start = dayStart(place, day);
    if (!start.isValid())
        return std::nullopt;
    return float(start.offsetFromUtc()) / 3600.0f;
}

void ownOffsets(QList<AspectPeriod> &periods, const PersonalData &place)
{
    for (AspectPeriod &period : periods) {
        if (period.begin.isValid())
            period.begin = localTime(place, period.begin.toUTC());
        if (period.end.isValid())
            period.end = localTime(place, period.end.toUTC());
    }
}

QDateTime wallClock(const QDate &date, const QTime &time)
{
    return QDateTime(date, time, Qt::UTC);
}

double wallClockDays(const QDate &start, const QDateTime &moment)
{
    return double(start.daysTo(moment.date())) + moment.time().msecsSinceStartOfDay() / millisecondsPerDay;
}

} // namespace CivilTime
