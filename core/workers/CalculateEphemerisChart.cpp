#include "CalculateEphemerisChart.h"

#include "Calculation.h"

#include <QThread>

#include <algorithm>

CalculateEphemerisChart::CalculateEphemerisChart(QObject *parent)
    : CalculateCommon(false, parent)
{
    qRegisterMetaType<QMap<int, EphemerisItem>>("QMap<int,EphemerisItem>");
}

void CalculateEphemerisChart::setDateTime(const QDateTime &dateTime)
{
    applyInput([this, dateTime] { this->dateTime = dateTime; });
}

void CalculateEphemerisChart::setRun(int count, qint64 stepSeconds)
{
    applyInput([this, count, stepSeconds] {
        runLength = std::max(1, count);
        runStep = stepSeconds;
    });
}

void CalculateEphemerisChart::setUtc(const float &hours)
{
    applyInput([this, hours] { calculation->setUtc(hours); });
}

void CalculateEphemerisChart::calculate()
{
    calculation->setPersonalData(local);
    calculation->setAstroSettings(settings);
    QDateTime moment = dateTime;
    for (int i = 0; i < runLength; ++i) {
        // The owner ended the thread: the rest of the run would reach no one.
        if (i > 0 && QThread::currentThread()->isInterruptionRequested())
            return;
        // Read as the stored moment: a Qt::LocalTime value converted as it stands would go
        // through the computer's zone instead of the offset the graph was given. Without a
        // moment the positions are those of the local data's own moment.
        calculation->setDateTime(moment);
        emit result(calculation->ephemerisPositions(calculation->toUtc(QDateTime())), moment, requestNumber());
        if (!moment.isValid())
            return;
        moment = moment.addSecs(runStep);
    }
}
