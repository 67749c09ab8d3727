/*
 * Builds the rows of the planet and house tables for one chart or a pair. calculate stores the
 * local moment and offset, then calls rowsOf for each record the type asks for; a single chart
 * leaves through result, a pair through resultPartnerData. Only the local data is computed at the
 * stored moment, while the person and the partner use their own.
 */
#include "CalculatePlanetInfo.h"

#include "Calculation.h"
#include "GlobalEnums.h"

CalculatePlanetInfo::CalculatePlanetInfo(QObject *parent)
    : CalculateCommon(true, parent)
{
    qRegisterMetaType<QList<PlanetInfo>>("QList<PlanetInfo>");
    qRegisterMetaType<QList<HouseInfo>>("QList<HouseInfo>");
}

void CalculatePlanetInfo::setTypeNatal(const int &type)
{
    applyInput([this, type] { typeNatal = type; });
}

QList<HouseInfo> CalculatePlanetInfo::houseRows(const QList<double> &cusps)
{
    QList<HouseInfo> rows;
    rows.reserve(cusps.size());
    for (int i = 0; i < cusps.size(); ++i) {
        HouseInfo row;
        // Houses count from 1: the cusp at index 0 is house 1, the one at index 9 house 10.
        row.house = i + 1;
        row.sign = Calculation::signAndDegree(cusps.at(i), row.degree);
        rows.append(row);
    }
    return rows;
}

void CalculatePlanetInfo::calculate()
{
    calculation->setAstroSettings(settings);
    // This is the moment rowsOf uses when atStored is true, so it has to be set before the switch.
    calculation->setDateTime(local.dateTime());
    calculation->setUtc(local.utcOffset());

    switch (typeNatal) {
    case GlobalEnums::Current: {
        const Rows rows = rowsOf(local, true);
        emit result(rows.planets, rows.houses, requestNumber());
        break;
    }
    case GlobalEnums::Personal: {
        const Rows rows = rowsOf(personal, false);
        emit result(rows.planets, rows.houses, requestNumber());
        break;
    }
    case GlobalEnums::Partner: {
        const Rows rows = rowsOf(partner, false);
        emit result(rows.planets, rows.houses, requestNumber());
        break;
    }
    case GlobalEnums::PersonalTransit:
    case GlobalEnums::PartnerTransit:
    case GlobalEnums::PersonalPartner: {
        // PartnerTransit gives partner then local, PersonalTransit personal then local,
        // PersonalPartner personal then partner. The first chart is finished before the second
        // call changes the record in calculation.
        const Rows first = rowsOf(typeNatal == GlobalEnums::PartnerTransit ? partner : personal, false);
        const Rows second = typeNatal == GlobalEnums::PersonalPartner ? rowsOf(partner, false) : rowsOf(local, true);
        emit resultPartnerData(first.planets, first.houses, second.planets, second.houses, requestNumber());
        break;
    }
    default:
        break;
    }
}

// The same atStored goes to the houses and to the points, so that the angles and the bodies of one
// chart belong to the same moment.
CalculatePlanetInfo::Rows CalculatePlanetInfo::rowsOf(const PersonalData &record, bool atStored)
{
    calculation->setPersonalData(record);
    // The angles are the first and tenth cusps, so the half-open house rule puts the
    // Ascendant row in house 1 and the Midheaven row in house 10.
    const Houses houses = calculation->houses(atStored);
    const QList<Planet> points = calculation->chartPoints(houses.ascendant, houses.midheaven, false, atStored);
    return {Calculation::planetInfos(points, houses.cusps), houseRows(houses.cusps)};
}
