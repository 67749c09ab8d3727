#pragma once

#include "Planet.h"

#include <QDateTime>
#include <QList>

#include <vector>

class Calculation;
class MovingPointTrack;

// The moving points' longitudes at whole hours of a period search, as AspectHourScan asks for
// them: the track's estimate where the track follows the point, the library's own where that
// is asked for or the track gives none. Each is kept for its hour, as the pairs of a point ask
// for it in turn. A plain value of the search's thread; the calculation and the track must
// outlive it. Moves the calculation's stored date-time.
class HourlyLongitudes
{
public:
    // atFirstHour: the moving points as the library gives them at hour 0 (firstHour).
    HourlyLongitudes(Calculation &calculation, MovingPointTrack &track, const QDateTime &firstHour,
                     const QList<Planet> &atFirstHour);

    // Longitude of point `index` of atFirstHour at `hour`; *exact tells whether it is the
    // library's own.
    double at(int index, qint64 hour, bool exactWanted, bool *exact);

private:
    Calculation &calculation;
    MovingPointTrack &track;
    const QDateTime firstHour;
    const QList<Planet> points;
    const double firstJulianDay; // in UT
    std::vector<qint64> exactHour;
    std::vector<double> exactLongitude;
    std::vector<qint64> trackHour;
    std::vector<double> trackLongitude;
    qint64 timeHour = -1; // the hour of julianDayTT
    double julianDayTT = 0.0;
    qint64 deltaTDay = -1; // the day (24 hours from the first) of deltaT
    double deltaT = 0.0;
};
