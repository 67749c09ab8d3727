/*
 * Relabels a date and time with a fixed offset without converting it: 12:00 UTC at 3600 becomes
 * 12:00+01:00, another instant.
 */
#include "CivilFrame.h"

#include "TimeZone.h"

namespace CivilFrame {

int offsetSeconds(float hours)
{
    return offsetHoursToSeconds(hours);
}

QDateTime atOffset(const QDateTime &t, int offsetSeconds)
{
    if (!t.isValid())
        return {};
    return QDateTime(t.date(), t.time(), Qt::OffsetFromUTC, offsetSeconds);
}

} // namespace CivilFrame
