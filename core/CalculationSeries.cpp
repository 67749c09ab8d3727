/*
 * Produces point positions by sign and degree, an illuminated percentage and map coordinates.
 * Functions here that call the library directly hold the mutex while they do, because the Swiss
 * Ephemeris keeps global state between calls. The library has no body for the descending node, so
 * it is derived from the ascending one. The table over many dates fills its caller's lists and
 * ends with a signal; the other calculations return their results.
 */
#include "Calculation.h"

#include "CivilTime.h"
#include "EphemerisCalls.h"
#include "EphemerisStep.h"

#include <QMutexLocker>

#include <swephexp.h>

#include <cmath>

namespace {

void registerSeriesTypes()
{
    // A static local is initialised once, even when threads arrive together, so later calls cost
    // nothing. Qt needs these types registered before a queued signal can carry them.
    static const bool registered = [] {
        qRegisterMetaType<EphemerisItem>("EphemerisItem");
        qRegisterMetaType<QMap<int, EphemerisItem>>("QMap<int,EphemerisItem>");
        qRegisterMetaType<EphemerisList>("EphemerisList");
        qRegisterMetaType<QList<EphemerisList>>("QList<EphemerisList>");
        qRegisterMetaType<PlanetInfo>("PlanetInfo");
        qRegisterMetaType<QList<PlanetInfo>>("QList<PlanetInfo>");
        return true;
    }();
    Q_UNUSED(registered);
}

EphemerisItem itemOf(double longitude)
{
    EphemerisItem item;
    item.longitude = longitude;
    item.sign = Calculation::signAndDegree(longitude, item.degree);
    return item;
}

// Library body of a point id: the descending node is computed from the ascending one.
int bodyOf(int id)
{
    return id == PointId::DescendingNode ? SE_MEAN_NODE : id;
}

// The descending node lies opposite the ascending one.
double turnedIfDescending(int id, double longitude)
{
    if (id != PointId::DescendingNode)
        return longitude;
    // The half turn is added or taken away by side: 200 becomes 20, 100 becomes 280.
    return longitude > 180.0 ? longitude - 180.0 : longitude + 180.0;
}

} // namespace

QMap<int, EphemerisItem> Calculation::ephemerisPositions(const QDateTime &t) const
{
    registerSeriesTypes();
    const QDateTime moment = utcOf(t);
    const QList<int> ids = settings.planetIds(false);
    QMap<int, EphemerisItem> positions;
    QMutexLocker lock(mutex);
    const double jd = EphemerisCalls::julianDay(moment);
    for (int id : ids) {
        double position[6] = {};
        EphemerisCalls::eclipticPosition(jd, bodyOf(id), position);
        positions.insert(id, itemOf(turnedIfDescending(id, position[0])));
    }
    return positions;
}

// Each call starts both lists afresh, one series per point id, and item n of every series belongs
// to dates[n]. An invalid start, or a step or count that is not positive, gives empty series and
// still emits the signal.
void Calculation::ephemerisTable(QList<EphemerisList> &list, QList<QDateTime> &dates, const QDateTime &start,
                                 int typeStep, int count, const std::atomic<bool> *cancelled)
{
    registerSeriesTypes();
    list.clear();
    dates.clear();
    const qint64 step = ephemerisStepSeconds(typeStep);
    const QDateTime first = CivilTime::atOffset(start, CivilTime::offsetSeconds(utc));
    const qint64 rows = first.isValid() && step > 0 && count > 0 ? count : 0;
    const QList<int> ids = settings.planetIds(false);
    for (int id : ids) {
        EphemerisList series;
        series.id = id;
        series.items.reserve(static_cast<int>(rows));
        list.append(series);
    }
    // Date by date, every point of a date before the next one: the library keeps what the
    // points of one moment share (the Earth's position, the file segments) for the next point.
    dates.reserve(static_cast<int>(rows));
    for (qint64 row = 0; row < rows; ++row) {
        // Tested before the row adds anything, so a cancelled run leaves dates and series equally
        // long; it emits no signal.
        if (cancelled && *cancelled)
            return;
        const QDateTime t = first.addSecs(row * step);
        dates.append(t);
        // The object's stored moment moves with the table and stays at the last row computed.
        storedDateTime = t;
        const double julianDayTT = terrestrialTime(t.toUTC());
        for (EphemerisList &series : list)
            series.items.append(itemOf(planetAt(series.id, julianDayTT).longitude));
    }
    emit dataEphemerisChart(list, dates);
}

QList<PlanetInfo> Calculation::planetInfos(const QList<Planet> &points, const QList<double> &cusps)
{
    registerSeriesTypes();
    QList<PlanetInfo> rows;
    rows.reserve(points.size());
    for (const Planet &point : points) {
        PlanetInfo row;
        row.id = point.id;
        row.longitude = point.longitude;
        row.sign = signAndDegree(point.longitude, row.degree);
        row.house = houseOf(point.longitude, cusps);
        row.declination = point.declination;
        row.retrograde = point.retrograde;
        rows.append(row);
    }
    return rows;
}

int Calculation::moonIllumination(int body, bool atStored) const
{
    const QDateTime moment = momentUtc(atStored);
    double attributes[20] = {};
    char error[AS_MAXCH] = {};
    {
        QMutexLocker lock(mutex);
        const double jd = EphemerisCalls::julianDay(moment);
        // swe_pheno expects Ephemeris Time, so delta T is added to the Universal Time day;
        // attributes[1] receives the illuminated fraction of the disc.
        swe_pheno(jd + swe_deltat(jd), body, SEFLG_TRUEPOS, attributes, error);
    }
    return illuminationPercent(attributes[1]);
}

int Calculation::illuminationPercent(double fraction)
{
    const double percent = fraction * 100.0;
    const double whole = std::floor(percent);
    // Halves round up: 0.125 gives 12.5 and so 13, while 0.124 gives 12.
    return static_cast<int>(percent - whole < 0.5 ? whole : std::ceil(percent));
}

QMap<int, QPointF> Calculation::mapPoints(bool atStored) const
{
    const QDateTime moment = momentUtc(atStored);
    const QList<int> ids = settings.planetIds(false);
    QMap<int, QPointF> points;
    QMutexLocker lock(mutex);
    const double jd = EphemerisCalls::julianDay(moment);
    const double sidereal = EphemerisCalls::apparentSiderealDegrees(jd);
    for (int id : ids) {
        double position[6] = {};
        EphemerisCalls::equatorialPosition(jd, bodyOf(id), position);
        // The descending node is the antipode of the ascending one (the node lies on the ecliptic).
        if (id == PointId::DescendingNode)
            points.insert(id, mapPoint(position[0] + 180.0, -position[1], sidereal));
        else
            points.insert(id, mapPoint(position[0], position[1], sidereal));
    }
    return points;
}

QPointF Calculation::mapPoint(double rightAscension, double declination, double siderealDegrees)
{
    // fmod keeps the sign and leaves less than a full turn, so one correction is enough, also for
    // a right ascension the caller pushed past 360. With 480 and sidereal 100, 380 becomes 20.
    double longitude = std::fmod(rightAscension - siderealDegrees, 360.0);
    if (longitude < -180.0)
        longitude += 360.0;
    else if (longitude > 180.0)
        longitude -= 360.0;
    // The map counts from its left edge, so Greenwich lies at 180 and 20 degrees east at 200.
    return QPointF(longitude + 180.0, declination);
}
