#include "CivilFrame.h"

namespace CivilFrame {

int offsetSeconds(float hours)
{
    return static_cast<int>(static_cast<double>(hours) * 3600.0);
}

QDateTime atOffset(const QDateTime &t, int offsetSeconds)
{
    if (!t.isValid())
        return {};
    return QDateTime(t.date(), t.time(), Qt::OffsetFromUTC, offsetSeconds);
}

} // namespace CivilFrame
