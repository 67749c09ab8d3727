#pragma once

#include "PersonalData.h"

#include <QDateTime>

// The views take a moment as the civil date and time at the local record's own offset. A moment
// stored at another offset (a return found at the report's offset, a date picked in the
// computer's zone) is moved to the local record's offset first, so that it keeps its instant;
// for a record with a zone the offset is the one in force at that moment. A moment the record
// gives no offset for stays as it is.
QDateTime atLocalOffset(const PersonalData &local, const QDateTime &moment);

// The present as the clock of the local record's place reads it, carrying that place's offset
// (UTC for a record without one): what a report means by "today" and "now", whatever the
// computer's own zone.
QDateTime presentAt(const PersonalData &local);
