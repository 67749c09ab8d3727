#pragma once

#include "Aspect.h"
#include "AspectPeriod.h"
#include "DegMinSec.h"
#include "EphemerisList.h"
#include "Houses.h"
#include "InfoUsersPlanet.h"
#include "Planet.h"
#include "PlanetInfo.h"

#include "AstroSettings.h"
#include "PersonalData.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPointF>

#include <atomic>
#include <optional>

class AspectDescriptionCommon;
class AspectFinder;
class MovingPointTrack;
class QMutex;

// What a caller of Calculation::aspectPeriods has already seen of a period's aspect: that it did
// not hold an hour before the period's begin, or an hour after its end.
struct PeriodBreaksSeen
{
    bool hourBeforeBegin = false;
    bool hourAfterEnd = false;
};

// Which points a search for a period's edges pairs.
enum class PeriodPairs {
    // Two points of the current person, both moving; a point never aspects its namesake.
    MovingPoints,
    // A point of a natal chart and a moving point of another; a point may aspect its namesake.
    TransitToNatal
};

// What a caller that widens many periods of one search computes once for all of them: a track
// of the moving points, the aspect search of the definitions and settings in use, and the points
// of the first chart at its own moment (by id).
struct PeriodSearchAids
{
    MovingPointTrack *track = nullptr;
    const AspectFinder *finder = nullptr;
    QHash<int, Planet> firstAtOwnMoment;
};

// The only door to the ephemeris library. Each worker owns one and uses it from its own thread.
// Every library call runs under the process-wide calculation mutex, taken per point or per house
// calculation, so concurrent workers interleave point by point.
//
// A position is asked for at one of two moments: the person's (the record's civil time at its
// own UTC offset) or the stored one (the stored date-time read as civil time at the stored
// offset; the person's moment while no date-time is stored). Nothing here depends on the
// computer's time zone. Positions are tropical, computed at UT + delta T; houses at UT.
class Calculation : public QObject
{
    Q_OBJECT
public:
    explicit Calculation(QObject *parent = nullptr);
    ~Calculation() override;

    void setPersonalData(const PersonalData &person);
    void setAstroSettings(const AstroSettings &settings);
    void setDateTime(const QDateTime &dateTime);
    void setUtc(float hours);

    // Julian day in UT of t; of the person's moment when t is invalid. A t without an offset
    // (Qt::LocalTime) is read as civil time at the stored offset.
    double julianDay(const QDateTime &t) const;
    // t (the stored date-time when t is invalid) read as civil time at the stored offset, in UTC.
    QDateTime toUtc(const QDateTime &t) const;

    // One point: ids 0-9 and 12 are library bodies, 10 the mean ascending node, 24 the point
    // opposite it.
    Planet planet(int id, bool atStored) const;
    // One point at an instant (any time spec).
    Planet pointAt(int id, const QDateTime &instant) const;
    // Ecliptic longitude (degrees 0-360) and its speed (degrees a day) of one point as planet()
    // has them, at a Terrestrial Time; false when the library could not compute it (logged).
    bool eclipticMotion(int id, double julianDayTT, double *longitude, double *speed) const;
    // The Terrestrial Time of the stored moment, at which planet(id, true) computes.
    double storedTerrestrialTime() const;
    // The Terrestrial Time of a Julian day in UT.
    double terrestrialTime(double julianDayUt) const;
    // The enabled points (every one with all; the ascending node only when its flag is on), each
    // with its stacking level, then the Ascendant (id 25) and Midheaven (id 26) when enabled.
    // A point the library cannot compute (its message is logged) is missing from the list, so
    // that no view draws it, finds aspects to it or lists it.
    QList<Planet> chartPoints(double asc, double mc, bool all, bool atStored) const;
    // Placidus; inside the polar circles the library falls back to Porphyry. The houses of the
    // last moment and place are kept, so the three parts of them cost one calculation.
    Houses houses(bool atStored) const;
    double ascendant(bool atStored) const;
    double midheaven(bool atStored) const;
    QList<double> houseCusps(bool atStored) const;
    // Sign 0-11 of the Sun at t (the person's moment when t is invalid).
    int sunSign(const QDateTime &t) const;

    // Aspects of the kinds the settings enable (none with both kinds off): every point of first
    // against every point of second, in list order, then aspect id order; a pair may hold two
    // aspects when orbs are wide. Pairs of the same id are skipped unless allowSameId. The orb of
    // a pair is the mean of the two points' orbs, a point missing from the table bringing 0.
    // Without definitions they are read from the settings store for this search; a worker that
    // searches many times reads them once and hands them in.
    QList<Aspect> aspectsBetween(const QList<Planet> &first, const QList<Planet> &second, bool allowSameId) const;
    QList<Aspect> aspectsBetween(const QList<Planet> &first, const QList<Planet> &second, bool allowSameId,
                                 const AspectDescriptionCommon &definitions) const;
    // Within one chart (second empty: first against itself, each pair in both orders) or between
    // two lists whose points never aspect a point of the same id.
    QList<Aspect> aspectsWithin(const QList<Planet> &first, const QList<Planet> &second) const;
    QList<Aspect> aspectsWithin(const QList<Planet> &first, const QList<Planet> &second,
                                const AspectDescriptionCommon &definitions) const;
    // Between two charts: a point may aspect its namesake in the other chart.
    QList<Aspect> crossAspects(const QList<Planet> &first, const QList<Planet> &second) const;
    QList<Aspect> crossAspects(const QList<Planet> &first, const QList<Planet> &second,
                               const AspectDescriptionCommon &definitions) const;
    // For the both-orders list of one chart: keeps the first aspect of each unordered pair of ids.
    // Not for lists made from two charts, where A-B and B-A are different aspects.
    static QList<Aspect> removeMirroredAspects(const QList<Aspect> &aspects);
    // Index of the first aspect with id1 a and id2 b (or, unless ordered, b and a); -1 if none.
    static int indexOfAspect(const QList<Aspect> &aspects, int a, int b, bool ordered);

    // Sign 0 (Aries) - 11 (Pisces) of any longitude; degree gets the degrees within the sign.
    // A longitude that is not a number (NaN, infinite) has no sign: -1, and degree NaN.
    static int signAndDegree(double longitude, double &degree);
    // House 1-12 of a longitude among 12 cusps (cusp 1 first). Each house runs from its own cusp
    // (included) up to the next (excluded), so a point on a cusp belongs to the house that cusp
    // opens: the Ascendant is in house 1, the Midheaven in house 10. 0 when cusps is not 12 long.
    static int houseOf(double longitude, const QList<double> &cusps);
    // The glyph stacking level of a point after the earlier points of its chart: the lowest level
    // that no earlier point strictly within 5 degrees (across 0 as well) holds.
    static int stackingLevel(const QList<Planet> &earlier, double longitude);
    // No value for an angle that is not a finite number of whole degrees an int can hold.
    static std::optional<DegMinSec> toDegMinSec(double x);

    // The library keeps its open data files per thread. A worker thread calls this when its run
    // ends, or every run leaves its own set of open files behind.
    static void closeThreadFiles();

    // ---- Series, returns, aspect periods and map points ----
    // Moments handed in with an offset or in UTC are taken as they are; a Qt::LocalTime one is read
    // as civil time at the stored offset, like julianDay(). Moments handed out carry the stored
    // offset, so none of this depends on the computer's zone.

    // Every enabled point at t (the person's moment when t is invalid), by point id.
    QMap<int, EphemerisItem> ephemerisPositions(const QDateTime &t) const;
    // Every enabled point at start, start + step, ... while before start + count steps (the step
    // of typeStep, see ephemerisStepSeconds). start's date and time are civil time at the stored
    // offset and the table steps at that fixed offset. dates gets the moments, list one series per
    // point; both are also emitted by dataEphemerisChart(). The stored date-time is left at the
    // last moment. A set `cancelled` (read between rows, from any thread) ends the table early,
    // leaving the rows so far and emitting nothing.
    void ephemerisTable(QList<EphemerisList> &list, QList<QDateTime> &dates, const QDateTime &start, int typeStep,
                        int count, const std::atomic<bool> *cancelled = nullptr);
    // One planet-table row per point, in list order, housed among the 12 cusps.
    static QList<PlanetInfo> planetInfos(const QList<Planet> &points, const QList<double> &cusps);
    // The readings' view of each point, in list order: sign, house among the 12 cusps, retrograde
    // flag and, in list order, every aspect of the list whose first point it is.
    static QList<InfoUsersPlanet> infoPlanets(const QList<Planet> &points, const QList<double> &cusps,
                                              const QList<Aspect> &aspects);
    // Lit part of the body's disc in percent, 0-100.
    int moonIllumination(int body, bool atStored) const;
    // Percent of a lit fraction, a half rounding up.
    static int illuminationPercent(double fraction);
    // Map coordinates of every enabled point at the moment alone, by point id (see mapPoint); the
    // place of the person or local data plays no part.
    QMap<int, QPointF> mapPoints(bool atStored) const;
    // Where a point stands in the zenith: x is the geographic longitude of its culmination line
    // (right ascension minus Greenwich apparent sidereal time, wrapped to -180..180) plus 180, so
    // 0-360 from the map's left edge; y is its declination. All in degrees.
    static QPointF mapPoint(double rightAscension, double declination, double siderealDegrees);

    // t plus whole tropical years (31556925 s each, truncated) and 190 ms.
    static QDateTime addPeriod(const QDateTime &t, double years);
    // The first moment, searched from `after` on, at which body id 0-9 passes again its longitude
    // at `from`, to the whole second (the Sun within an arc-second, the Moon within half of one).
    // Null for another id or when the search gives up.
    QDateTime nextReturn(const QDateTime &from, const QDateTime &after, int id) const;
    // Valid date: the next return after it (empty when none is found). Invalid date: the person's
    // moment, then the first and second return to the birth longitude.
    QList<QDateTime> returnDates(const QDateTime &date, int id) const;
    // start (the person's moment when invalid), then every return to the longitude at start, none
    // skipped, until two lie after end; the list stops early when a search gives up.
    QList<QDateTime> returnDatesInRange(const QDateTime &start, const QDateTime &end, int id) const;

    // The period with begin moved back and end moved forward to the first and last moment at which
    // its aspect (id, kind and colour class) holds without a break between points id1 and id2
    // (never across a stretch, longer than an hour, in which it broke off), to within
    // finestStep minutes (a step of 144000, 14400, 1440, 720, 60, 30, 15, 5 or 1; any other value
    // searches to the next finer of them). A transit to natal: id1 is a point of `first` (at its
    // own moment unless firstAtStored), id2 a moving point of `second` (at its own moment unless
    // secondAtStored); moving points: both points of the current person, no same-id pairs, each
    // at the probed moment when AtStored and at the person's own moment otherwise. begin and end
    // are read like the stored date-time, as civil time at the stored offset, and come back
    // carrying it; a period never reaches further than 300 years. The calculation's person and
    // stored date-time stay as they were. The definitions are read once by the caller for all
    // its searches. A caller that has already seen the
    // aspect not hold an hour before begin or after end says so in `seen`, which spares the
    // search every probe from there on outward (the result is the same). With a track of the
    // moving points in `aids`, a probe a step of an hour or less away is judged on the track's
    // longitudes wherever they stand clear of every orb edge by more than the track can be off,
    // and on the library's elsewhere (the result is again the same); the rest of `aids` spares
    // each search computing it anew.
    AspectPeriod aspectPeriods(const AspectPeriod &period, int finestStep, bool firstAtStored, bool secondAtStored,
                               const PersonalData &first, const PersonalData &second, PeriodPairs pairs,
                               const AspectDescriptionCommon &definitions, const PeriodBreaksSeen &seen = {},
                               const PeriodSearchAids &aids = {}) const;

signals:
    void dataEphemerisChart(QList<EphemerisList> list, QList<QDateTime> listDate);

private:
    // start, then returns to the longitude at start, each from the previous one on, until
    // countAfterEnd of them lie after end (every one counts when end is invalid).
    QList<QDateTime> returnsFrom(const QDateTime &start, const QDateTime &end, int id, int countAfterEnd) const;
    // ---- end of series, returns, aspect periods and map points ----

private:
    QDateTime momentUtc(bool atStored) const;
    QDateTime utcOf(const QDateTime &t) const;
    // Terrestrial Time of a moment, the time of every position: UT plus delta T. Takes the lock.
    double terrestrialTime(const QDateTime &utc) const;
    // One point at a Terrestrial Time; the lock is taken for this point alone.
    Planet planetAt(int id, double julianDayTT) const;
    // False when the library could not compute the point; it logged why.
    bool computePoint(int id, double julianDayTT, Planet *point) const;
    // Declination of the ecliptic point at longitude, at the true obliquity of the moment.
    double eclipticDeclination(double longitude, double julianDayTT) const;

    QMutex *mutex;
    PersonalData person;
    AstroSettings settings;
    QDateTime storedDateTime;
    float utc = 0.0f;

    // The houses last computed and the Julian day and place they belong to.
    struct HousesOfPlace
    {
        double julianDay = 0.0;
        double latitude = 0.0;
        double longitude = 0.0;
        Houses houses;
    };
    mutable HousesOfPlace lastHouses;
};
