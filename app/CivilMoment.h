#pragma once

#include "PersonalData.h"

#include <QDateTime>

// The wall-clock time of a record's place at an instant. Pure function, any thread.
namespace CivilMoment {
// The instant utc as the wall-clock time of the record's place, carrying that offset. A record
// reads its offset from its civil time, which around a change of summer time is skipped or
// occurs twice; so the search starts from the offset in force at the instant and is then held
// to the record's own reading (which may take an offset from the shipped table).
QDateTime of(PersonalData record, const QDateTime &utc);
}
