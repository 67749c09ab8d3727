#pragma once

#include "AspectPeriod.h"
#include "PersonalData.h"

#include <QDate>
#include <QDateTime>
#include <QList>

// The wall-clock time of a record's place at an instant. Pure functions, any thread.
namespace CivilMoment {
// The instant utc as the wall-clock time of the record's place, carrying that offset. A record
// reads its offset from its civil time, which around a change of summer time is skipped or
// occurs twice; so the search starts from the offset in force at the instant and is then held
// to the record's own reading (which may take an offset from the shipped table).
QDateTime of(PersonalData record, const QDateTime &utc);

// The day's first moment at the record's place, carrying the offset in force then (invalid when
// the record has no offset): a range of days starts and ends at its own edges' offsets,
// whatever offset the chart moment has.
QDateTime midnight(PersonalData record, const QDate &day);

// Each begin and end of the periods as the record's clock reads it at its own instant: a search
// steps at one offset, but a range across a change of summer time shows each side as the clock
// read it then.
void ownOffsets(QList<AspectPeriod> &periods, const PersonalData &record);
} // namespace CivilMoment
