/*
 * Fills one InfoUsers record from the person, the local data and, if enabled, the partner, then
 * sends it. The chart work goes through the one shared calculation object, which natalPoints
 * points at a record before reading its houses and points. The person's points are therefore kept
 * in a local list, to be compared with the partner's later.
 */
#include "CalculateInfo.h"

#include "Calculation.h"

CalculateInfo::CalculateInfo(QObject *parent)
    : CalculateCommon(true, parent)
{
    qRegisterMetaType<InfoUsers>("InfoUsers");
}

QString CalculateInfo::placeText(const PersonalData &record)
{
    const QString coordinates =
        QStringLiteral("(") + record.latitudeText() + QStringLiteral(", ") + record.longitudeText() + QStringLiteral(")");
    const QString line = record.placeText(false);
    // Without a place line the separating space is left out too.
    return line.isEmpty() ? coordinates : line + QLatin1Char(' ') + coordinates;
}

void CalculateInfo::calculate()
{
    InfoUsers info;
    info.name = personal.name;
    info.place = placeText(personal);
    info.localPlace = placeText(local);
    info.dateTime = personal.dateTime();
    info.localDateTime = local.dateTime();
    info.localDateTime2 = info.localDateTime;

    calculation->setAstroSettings(settings);
    QList<double> cusps;
    const QList<Planet> points = natalPoints(personal, &cusps);
    info.planets = Calculation::infoPlanets(points, cusps, calculation->aspectsWithin(points, {}));

    if (partner.isEnabled) {
        info.partnerName = partner.name;
        info.partnerPlace = placeText(partner);
        info.partnerDateTime = partner.dateTime();
        info.synastryAspects = calculation->crossAspects(points, natalPoints(partner, nullptr));
        // Each record's moment carries its own offset: its Sun sign never depends on the
        // computer's zone.
        info.partnerSunSign = calculation->sunSign(info.partnerDateTime);
    }
    // By now calculation may hold the partner's record, so the person's moment is passed
    // explicitly.
    info.sunSign = calculation->sunSign(info.dateTime);
    emit result(info, requestNumber());
}

// Leaves calculation set to record. The houses come first because their ascendant and midheaven
// are inputs to the points; a null cusps, as for the partner, means the cusps are not wanted.
QList<Planet> CalculateInfo::natalPoints(const PersonalData &record, QList<double> *cusps)
{
    calculation->setPersonalData(record);
    const Houses houses = calculation->houses(false);
    if (cusps)
        *cusps = houses.cusps;
    return calculation->chartPoints(houses.ascendant, houses.midheaven, true, false);
}
