/*
 * Finds the offset by setting a copy of the record to the moment and asking it, so the caller's
 * record stays unchanged.
 */
#include "LocalMoment.h"

QDateTime atLocalOffset(const PersonalData &local, const QDateTime &moment)
{
    if (!moment.isValid())
        return moment;
    PersonalData probe = local;
    QDateTime civil = moment;
    // The first pass asks with the moment's own civil time, which near a clock change can give the
    // offset of the other side; the second asks again with the corrected time.
    for (int pass = 0; pass < 2; ++pass) {
        probe.setDateTime(civil);
        const std::optional<int> offset = probe.utcOffsetSeconds();
        if (!offset)
            return moment;
        civil = moment.toOffsetFromUtc(*offset);
    }
    return civil;
}

QDateTime presentAt(const PersonalData &local)
{
    return atLocalOffset(local, QDateTime::currentDateTimeUtc());
}
