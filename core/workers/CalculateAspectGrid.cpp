#include "CalculateAspectGrid.h"

#include "AspectDescriptionCommon.h"
#include "Calculation.h"
#include "GlobalEnums.h"

CalculateAspectGrid::CalculateAspectGrid(QObject *parent)
    : CalculateAspectGrid(false, parent)
{
}

CalculateAspectGrid::CalculateAspectGrid(bool staysOnThread, QObject *parent)
    : CalculateCommon(!staysOnThread, parent)
{
    qRegisterMetaType<QList<Planet>>("QList<Planet>");
    qRegisterMetaType<QList<Aspect>>("QList<Aspect>");
}

void CalculateAspectGrid::setTypeNatal(const int &type)
{
    applyInput([this, type] { typeNatal = type; });
}

void CalculateAspectGrid::calculate()
{
    if (typeNatal < GlobalEnums::Current || typeNatal > GlobalEnums::PersonalPartner)
        return;
    calculation->setAstroSettings(settings);
    calculation->setDateTime(local.dateTime());
    calculation->setUtc(local.utcOffset());
    // Read once: the store is not read again by the searches of this run.
    const AspectDescriptionCommon definitions;

    QList<Planet> first;
    QList<Planet> second;
    bool twoCharts = true;
    switch (typeNatal) {
    case GlobalEnums::Current:
        first = pointsOf(local, true);
        twoCharts = false;
        break;
    case GlobalEnums::Personal:
        first = pointsOf(personal, false);
        twoCharts = false;
        break;
    case GlobalEnums::Partner:
        first = pointsOf(partner, false);
        twoCharts = false;
        break;
    case GlobalEnums::PersonalTransit:
        first = pointsOf(personal, false);
        second = pointsOf(local, true);
        break;
    case GlobalEnums::PartnerTransit:
        first = pointsOf(partner, false);
        second = pointsOf(local, true);
        break;
    case GlobalEnums::PersonalPartner:
        first = pointsOf(personal, false);
        second = pointsOf(partner, false);
        break;
    }
    // Between two charts Moon-to-Sun and Sun-to-Moon join different points, and the grid
    // looks each cell up by its ordered pair: every one stays. Within one chart each aspect
    // is found from both of its points; the grid shows it once.
    const QList<Aspect> aspects = twoCharts
        ? calculation->crossAspects(first, second, definitions)
        : Calculation::removeMirroredAspects(calculation->aspectsWithin(first, {}, definitions));
    emit result(first, aspects, requestNumber());
}

QList<Planet> CalculateAspectGrid::pointsOf(const PersonalData &record, bool atStored)
{
    calculation->setPersonalData(record);
    const Houses houses = calculation->houses(atStored);
    return calculation->chartPoints(houses.ascendant, houses.midheaven, false, atStored);
}
