#pragma once

#include "AspectPeriod.h"
#include "PersonalData.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QTime>

#include <optional>

// The one home of the program's civil-time rules: how an instant reads on a place's clock, how a
// place's date and time name an instant, where a day starts, and the fixed-offset frame in which
// series and searches step. A place is a PersonalData record: a tzdata zone (its summer time and
// local mean time) or a hand-entered offset. A civil time that a change of offset skips is read
// at the offset in force before the change; one that occurs twice names its earlier instant (the
// record's own rule, TzdataZone). Nothing here reads the computer's zone. Pure functions, any
// thread.
namespace CivilTime {

// --- A fixed offset: series and searches step their moments at one offset, never in a zone, so
// adding seconds never meets a change of summer time.

// An offset in hours as whole seconds, rounded as a record's moment is read.
int offsetSeconds(float hours);

// The date and time of civil, whatever its time spec, as civil time at the offset: the instant
// the facade means by a stored date-time.
QDateTime atOffset(const QDateTime &civil, int offsetSeconds);

// --- A place's clock.

// The instant the place's date and time name, carrying the place's offset then (skipped and
// repeated times as above). Invalid when the place has no offset or the date or time is invalid.
QDateTime moment(PersonalData place, const QDate &date, const QTime &time);

// The instant as the place's clock reads it, carrying that offset. The search starts from the
// zone's offset at the instant and is then held to the record's own reading of its civil time
// (which may take an offset from the shipped table), so that reading the result back through
// the record gives the same instant. An instant the place gives no offset for (a hand-entered
// offset that is no offset) stays as it is.
QDateTime localTime(const PersonalData &place, const QDateTime &instant);

// The present as the place's clock reads it: what "today" and "now" mean there, whatever the
// computer's own zone.
QDateTime present(const PersonalData &place);

// The day's first moment at the place, carrying the offset in force then (invalid when the place
// has no offset). Where midnight is skipped the day starts at the first moment after the gap, so
// a range of days starts and ends at its own edges' offsets whatever offset the chart moment has.
QDateTime dayStart(const PersonalData &place, const QDate &day);
// The offset in hours of the day's first moment at the place (dayStart), the one a table of that
// month or a graph from that day is read at; none when the place has no offset.
std::optional<float> dayStartOffsetHours(const PersonalData &place, const QDate &day);

// Each begin and end of the periods as the place's clock reads it at its own instant: a search
// steps at one offset, but a range across a change of summer time shows each side as the clock
// read it then.
void ownOffsets(QList<AspectPeriod> &periods, const PersonalData &place);

// --- A wall clock without a zone: the date and time a user picks on a time line.

// A civil moment with no zone: one that no change of summer time can move or make impossible.
QDateTime wallClock(const QDate &date, const QTime &time);

// Days from the start day's midnight to the moment, as the moment's own clock reads it.
double wallClockDays(const QDate &start, const QDateTime &moment);

} // namespace CivilTime
