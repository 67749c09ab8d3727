/*
 * Computes the Moon and the Sun for the local moment and derives the Moon's sign, degree,
 * elongation and illumination from them. The settings, record, moment and offset are all put into
 * the calculation object before the first position is read.
 */
#include "CalculateMoonInfo.h"

#include "Calculation.h"

namespace {
constexpr int sunId = 0;
constexpr int moonId = 1;
} // namespace

CalculateMoonInfo::CalculateMoonInfo(QObject *parent)
    : CalculateCommon(true, parent)
{
    qRegisterMetaType<MoonInfo>("MoonInfo");
}

double CalculateMoonInfo::elongation(double moonLongitude, double sunLongitude)
{
    // Moon 10 and Sun 350 give 360 - 350 + 10 = 20; Moon 100 and Sun 90 give 10.
    return moonLongitude > sunLongitude ? moonLongitude - sunLongitude : 360.0 - sunLongitude + moonLongitude;
}

void CalculateMoonInfo::calculate()
{
    calculation->setAstroSettings(settings);
    // Geocentric positions: only the local moment matters, not the person's place.
    calculation->setPersonalData(personal);
    calculation->setDateTime(local.dateTime());
    calculation->setUtc(local.utcOffset());

    const Planet moon = calculation->planet(moonId, true);
    const Planet sun = calculation->planet(sunId, true);
    MoonInfo info;
    info.longitude = moon.longitude;
    // The sign is returned, and the degree is written into info.degree.
    info.sign = Calculation::signAndDegree(moon.longitude, info.degree);
    info.elongation = elongation(moon.longitude, sun.longitude);
    info.illumination = calculation->moonIllumination(moonId, true);
    emit result(info, requestNumber());
}
