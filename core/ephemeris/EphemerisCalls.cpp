/*
 * Converts moments and units to what the ephemeris library expects, and logs failed position calls
 * without reporting them to the caller.
 */
#include "EphemerisCalls.h"

#include <QDebug>

#include <swephexp.h>

namespace EphemerisCalls {

double julianDay(const QDateTime &moment)
{
    // Converted before it is split, because the UTC date can differ from the local one.
    const QDateTime utc = moment.toUTC();
    const QDate date = utc.date();
    const QTime time = utc.time();
    // 18:30:36 becomes 18 + 0.5 + 0.01 = 18.51 hours.
    const double hours = time.hour() + time.minute() / 60.0 + time.second() / 3600.0;
    return swe_julday(date.year(), date.month(), date.day(), hours, SE_GREG_CAL);
}

void eclipticPosition(double julianDayUt, int body, double result[6])
{
    char error[AS_MAXCH] = {};
    if (swe_calc(julianDayUt + swe_deltat(julianDayUt), body, SEFLG_SPEED, result, error) < 0)
        qDebug().noquote() << QStringLiteral("Error: ") + QString::fromLatin1(error);
}

void equatorialPosition(double julianDayUt, int body, double result[6])
{
    char error[AS_MAXCH] = {};
    if (swe_calc(julianDayUt + swe_deltat(julianDayUt), body, SEFLG_SPEED | SEFLG_EQUATORIAL, result, error) < 0)
        qDebug().noquote() << QStringLiteral("Error: ") + QString::fromLatin1(error);
}

double apparentSiderealDegrees(double julianDayUt)
{
    // The library answers in hours: 6 become 90 degrees.
    return swe_sidtime(julianDayUt) * 15.0;
}

} // namespace EphemerisCalls
