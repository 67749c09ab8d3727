/*
 * Loads the local data, settings, moment and offset into the calculation object, then sends the
 * map points it returns.
 */
#include "CalculateProjectionOnMap.h"

#include "Calculation.h"

CalculateProjectionOnMap::CalculateProjectionOnMap(QObject *parent)
    : CalculateCommon(true, parent)
{
    qRegisterMetaType<QMap<int, QPointF>>("myMapPoint");
    // The same type under a second name, spelled as in the result signal without the space.
    qRegisterMetaType<QMap<int, QPointF>>("QMap<int,QPointF>");
}

void CalculateProjectionOnMap::calculate()
{
    calculation->setPersonalData(local);
    calculation->setAstroSettings(settings);
    calculation->setDateTime(local.dateTime());
    calculation->setUtc(local.utcOffset());
    emit result(calculation->mapPoints(true), requestNumber());
}
