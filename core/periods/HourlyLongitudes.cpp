/*
 * Serves one longitude per point and hour from two caches, one of library values and one of track
 * estimates. A request takes the estimate if allowed, else computes and stores the library value.
 * Each point keeps just its latest hour in either cache, so requests are cheapest when all points
 * are asked for one hour before the next.
 */
#include "HourlyLongitudes.h"

#include "Calculation.h"
#include "MovingPointTrack.h"

namespace {

constexpr qint64 hourSeconds = 3600;

} // namespace

HourlyLongitudes::HourlyLongitudes(Calculation &source, MovingPointTrack &pointTrack, const QDateTime &first,
                                   const QList<Planet> &atFirstHour)
    : calculation(source),
      track(pointTrack),
      firstHour(first),
      points(atFirstHour),
      firstJulianDay(source.julianDay(first)),
      exactHour(size_t(atFirstHour.size()), 0),
      exactLongitude(size_t(atFirstHour.size())),
      trackHour(size_t(atFirstHour.size()), -1),
      trackLongitude(size_t(atFirstHour.size()))
{
    // Matches exactHour starting at 0: hour 0 is answered without a library call. trackHour starts
    // at -1, which no hour counted from 0 equals.
    for (int i = 0; i < points.size(); ++i)
        exactLongitude[size_t(i)] = points.at(i).longitude;
}

double HourlyLongitudes::at(int index, qint64 hour, bool exactWanted, bool *exact)
{
    const size_t i = size_t(index);
    const int id = points.at(index).id;
    // A library value already held for this hour is returned even when an estimate would do.
    if (exactHour[i] != hour && !exactWanted && MovingPointTrack::follows(id)) {
        if (trackHour[i] != hour) {
            // An estimate needs no more than the moment to well within a second: delta T,
            // which changes by milliseconds a day, is asked once a day.
            if (timeHour != hour) {
                const double julianDay = firstJulianDay + double(hour) / 24.0;
                // Hours 24 to 47 all give day 1 and share one delta T.
                if (deltaTDay != hour / 24) {
                    deltaTDay = hour / 24;
                    deltaT = calculation.terrestrialTime(julianDay) - julianDay;
                }
                julianDayTT = julianDay + deltaT;
                timeHour = hour;
            }
            Planet point;
            if (track.at(id, julianDayTT, &point)) {
                trackLongitude[i] = point.longitude;
                trackHour[i] = hour;
            }
        }
        if (trackHour[i] == hour) {
            *exact = false;
            return trackLongitude[i];
        }
    }
    if (exactHour[i] != hour) {
        // The longitude planet() gives at that stored moment, without the rest of the point.
        calculation.setDateTime(firstHour.addSecs(hour * hourSeconds));
        double speed = 0.0;
        if (!calculation.eclipticMotion(id, calculation.storedTerrestrialTime(), &exactLongitude[i], &speed))
            exactLongitude[i] = calculation.planet(id, true).longitude;
        exactHour[i] = hour;
    }
    *exact = true;
    return exactLongitude[i];
}
