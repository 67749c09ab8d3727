#include "CivilMoment.h"

#include "TzdataZone.h"

QDateTime CivilMoment::of(PersonalData record, const QDateTime &utc)
{
    int offset = 0;
    if (record.autoDst && !record.useUtc && !record.timeZone.isEmpty())
        offset = TzdataZone::instantOffsetSeconds(record.timeZone, utc).value_or(0);
    for (int i = 0; i < 2; ++i) {
        record.setDateTime(utc.toOffsetFromUtc(offset));
        offset = record.utcOffsetSeconds().value_or(0);
    }
    return utc.toOffsetFromUtc(offset);
}

QDateTime CivilMoment::midnight(PersonalData record, const QDate &day)
{
    record.date = day;
    record.time = QTime(0, 0);
    // A midnight the zone skips is read at the offset before the change: the instant is the
    // day's first, and it carries the offset in force from then on.
    const QDateTime reading = record.dateTime();
    return reading.isValid() ? of(record, reading.toUTC()) : reading;
}

void CivilMoment::ownOffsets(QList<AspectPeriod> &periods, const PersonalData &record)
{
    for (AspectPeriod &period : periods) {
        if (period.begin.isValid())
            period.begin = of(record, period.begin.toUTC());
        if (period.end.isValid())
            period.end = of(record, period.end.toUTC());
    }
}
