/*
 * Computes a whole ephemeris into two lists and sends both in a single result. The parameters are
 * stored by one queued change, so a run never mixes two sets of them. The shared flag goes into
 * the table computation and is read again before anything is sent.
 */
#include "CalculateEphemerisTable.h"

#include "Calculation.h"

CalculateEphemerisTable::CalculateEphemerisTable(QObject *parent)
    : CalculateCommon(true, parent)
{
    qRegisterMetaType<QList<EphemerisList>>("QList<EphemerisList>");
    qRegisterMetaType<QList<QDateTime>>("QList<QDateTime>");
}

void CalculateEphemerisTable::setParameters(const QDateTime &start, const int &typeStep, const int &count,
                                            const float &utc)
{
    applyInput([this, start, typeStep, count, utc] {
        this->start = start;
        this->typeStep = typeStep;
        this->count = count;
        this->utc = utc;
    });
}

void CalculateEphemerisTable::calculate()
{
    calculation->setAstroSettings(settings);
    calculation->setPersonalData(local);
    calculation->setDateTime(local.dateTime());
    calculation->setUtc(utc);
    QList<EphemerisList> list;
    QList<QDateTime> dates;
    calculation->ephemerisTable(list, dates, start, typeStep, count, cancelled.get());
    // A cancelled run drops its lists; start still emits finished.
    if (*cancelled)
        return;
    emit result(list, dates, requestNumber());
}
