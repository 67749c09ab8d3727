#pragma once

#include "Aspect.h"
#include "AspectPeriod.h"
#include "InfoUsersPlanet.h"

#include <QDateTime>
#include <QList>
#include <QMetaType>
#include <QString>

// What a forecast is of: "now" is one moment, the other periods whole days from the first day's
// start up to the start of the day after the last.
struct ForecastSpan
{
    QDateTime start; // at the present place's offset then
    QDateTime end;   // the same as start for "now"
    bool wholeDays = false;
};

// Everything the reading texts need of one calculation pass. The info worker fills all but the
// periods, which the readings add from the aspect period worker. The partner members keep their
// defaults when no partner is enabled.
struct InfoUsers
{
    QList<InfoUsersPlanet> planets; // the person's chart points, in the calculation's order
    int sunSign = -1;               // 0 Aries - 11 Pisces; -1 until set
    int partnerSunSign = -1;
    QString name;
    QString partnerName;
    QString place;                  // "place line (latitude, longitude)", or "(latitude, longitude)" without a city
    QString localPlace;
    QString partnerPlace;
    QDateTime dateTime;             // each carries its record's own offset
    QDateTime partnerDateTime;
    QDateTime localDateTime;
    QDateTime localDateTime2;
    QList<Aspect> synastryAspects;  // id1 a point of the person, id2 one of the partner
    QList<AspectPeriod> periods;    // transits of the forecast period
    ForecastSpan forecastSpan;      // set by the readings with the periods
};

Q_DECLARE_METATYPE(InfoUsers)
