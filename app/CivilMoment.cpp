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
