#pragma once

#include <QDateTime>

// Series and searches step their moments at one fixed UTC offset, never in the computer's own
// zone, so adding seconds never meets a change of summer time.
namespace CivilFrame {

// The facade's offset in hours as whole seconds, rounded as a record's moment is read.
int offsetSeconds(float hours);

// The date and time of t, whatever its time spec, as civil time at the offset: the rule by
// which the facade reads its stored date-time.
QDateTime atOffset(const QDateTime &t, int offsetSeconds);

} // namespace CivilFrame
