#include "CalculateEphemerisChart.h"

#include "Calculation.h"

CalculateEphemerisChart::CalculateEphemerisChart(QObject *parent)
    : CalculateCommon(false, parent)
{
    qRegisterMetaType<QMap<int, EphemerisItem>>("QMap<int,EphemerisItem>");
}

void CalculateEphemerisChart::setDateTime(const QDateTime &dateTime)
{
    applyInput([this, dateTime] { this->dateTime = dateTime; });
}

void CalculateEphemerisChart::setUtc(const float &hours)
{
    applyInput([this, hours] { calculation->setUtc(hours); });
}

void CalculateEphemerisChart::calculate()
{
    calculation->setPersonalData(local);
    calculation->setAstroSettings(settings);
    // Read as the stored moment: a Qt::LocalTime value converted as it stands would go through
    // the computer's zone instead of the offset the graph was given. Without a moment the
    // positions are those of the local data's own moment.
    calculation->setDateTime(dateTime);
    emit result(calculation->ephemerisPositions(calculation->toUtc(QDateTime())), dateTime, requestNumber());
}
