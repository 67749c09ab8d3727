/*
 * Computes chart positions, houses and aspects through the Swiss Ephemeris. A request is first
 * resolved to a UTC moment, either the stored date-time or the person's own, then to a Julian day,
 * and from there to points or cusps. Library calls run under one mutex shared through
 * CalculationMutexHolder, which the methods take themselves, so none of them may be called with it
 * already held. Aspect methods need no library call and work on finished point lists through
 * AspectFinder. The static helpers turn longitudes into signs, houses, stacking levels and
 * degrees.
 */
#include "Calculation.h"

#include "AspectDescriptionCommon.h"
#include "AspectFinder.h"
#include "CalculationMutexHolder.h"
#include "CivilTime.h"
#include "EphemerisCalls.h"
#include "NatalData.h"

#include <QDebug>
#include <QMutexLocker>
#include <QSet>

#include <swephexp.h>

#include <cmath>
#include <limits>

namespace {

constexpr double stackingDistance = 5.0;
// In degrees, about a third of an arc second: toDegMinSec() shows anything this close to zero as
// plain zero.
constexpr double zeroAngle = 0.0001;
// Absorbs the binary representation error of decimal fractions (12.1 is 12.0999...), which
// would otherwise truncate a whole number of seconds to one second less.
constexpr double secondsRoundingSlack = 1e-7;

void registerTypes()
{
    // A local static is initialised once even when several threads construct a Calculation
    // together. Qt needs these types registered before a queued signal can carry them.
    static const bool registered = [] {
        qRegisterMetaType<Planet>("Planet");
        qRegisterMetaType<QList<Planet>>("QList<Planet>");
        qRegisterMetaType<Aspect>("Aspect");
        qRegisterMetaType<QList<Aspect>>("QList<Aspect>");
        qRegisterMetaType<NatalData>("NatalData");
        qRegisterMetaType<QList<NatalData>>("QList<NatalData>");
        return true;
    }();
    Q_UNUSED(registered);
}

// Brings an angle into 0 up to but not including 360. fmod keeps the sign of its input, hence the
// added turn: 725 gives 5, and -30 gives 330.
double normalized(double longitude)
{
    double value = std::fmod(longitude, 360.0);
    if (value < 0.0)
        value += 360.0;
    return value >= 360.0 ? 0.0 : value; // a tiny negative value plus 360 rounds to 360
}

void logLibraryError(const char *message)
{
    qDebug().noquote() << QStringLiteral("Error: ") + QString::fromLatin1(message);
}

} // namespace

Calculation::Calculation(QObject *parent)
    : QObject(parent),
      mutex(CalculationMutexHolder::acquire())
{
    registerTypes();
    // J2000 projected onto the ecliptic of t0. No call passes the sidereal flag, so positions
    // stay tropical. The library keeps this mode, as all its state, per thread: setting it
    // touches nothing another thread uses, so it takes no lock. Under the lock a calculation
    // made on the window's thread waited for any other thread's calculation to end (at start,
    // a first calculation reading its ephemeris files held it for tens of milliseconds).
    swe_set_sid_mode(SE_SIDM_J2000 | SE_SIDBIT_ECL_T0, 0.0, 0.0);
}

Calculation::~Calculation()
{
    // Pairs with the acquire() in the constructor; the mutex pointer must not be used after this.
    CalculationMutexHolder::release();
}

void Calculation::setPersonalData(const PersonalData &value)
{
    person = value;
}

void Calculation::setAstroSettings(const AstroSettings &value)
{
    settings = value;
}

void Calculation::setDateTime(const QDateTime &value)
{
    storedDateTime = value;
}

void Calculation::setUtc(float hours)
{
    utc = hours;
}

// An invalid t stands for the stored date-time. The value goes through CivilTime with the offset
// set by setUtc(), not through the computer's time zone.
QDateTime Calculation::toUtc(const QDateTime &t) const
{
    const QDateTime civil = t.isValid() ? t : storedDateTime;
    return CivilTime::atOffset(civil, CivilTime::offsetSeconds(utc)).toUTC();
}

// An invalid t means the person's own moment here, whereas toUtc() would take the stored one. Only
// a Qt::LocalTime value is read at the set offset; others already know their zone.
QDateTime Calculation::utcOf(const QDateTime &t) const
{
    if (!t.isValid())
        return person.utcDateTime();
    // Converting a Qt::LocalTime value would go through the computer's zone.
    return t.timeSpec() == Qt::LocalTime ? toUtc(t) : t.toUTC();
}

QDateTime Calculation::momentUtc(bool atStored) const
{
    // Without a valid stored date-time the person's moment is used even when the stored one was
    // asked for.
    if (atStored && storedDateTime.isValid())
        return toUtc(QDateTime());
    return person.utcDateTime();
}

double Calculation::julianDay(const QDateTime &t) const
{
    // Resolved before locking, so that the mutex is held for the library's work alone.
    const QDateTime moment = utcOf(t);
    QMutexLocker lock(mutex);
    return EphemerisCalls::julianDay(moment);
}

double Calculation::terrestrialTime(const QDateTime &utc) const
{
    QMutexLocker lock(mutex);
    const double jd = EphemerisCalls::julianDay(utc);
    // swe_calc() expects terrestrial time. Delta T comes in days, so 69 seconds add about 0.0008.
    return jd + swe_deltat(jd);
}

Planet Calculation::planet(int id, bool atStored) const
{
    return planetAt(id, terrestrialTime(momentUtc(atStored)));
}

Planet Calculation::pointAt(int id, const QDateTime &instant) const
{
    return planetAt(id, terrestrialTime(instant.toUTC()));
}

// Gives longitude and speed in degrees per day from a single library call, where computePoint()
// needs two. On failure it returns false and leaves both outputs as they were.
bool Calculation::eclipticMotion(int id, double julianDayTT, double *longitude, double *speed) const
{
    // The library has no body for the descending node: it is the mean node turned by 180 degrees,
    // and as the opposite point it moves at the same speed.
    const bool descendingNode = id == PointId::DescendingNode;
    double ecliptic[6] = {};
    char error[AS_MAXCH] = {};
    int32 result = 0;
    {
        QMutexLocker lock(mutex);
        result = swe_calc(julianDayTT, descendingNode ? SE_MEAN_NODE : id, SEFLG_SPEED, ecliptic, error);
    }
    if (result < 0) {
        logLibraryError(error);
        return false;
    }
    *longitude = normalized(descendingNode ? ecliptic[0] + 180.0 : ecliptic[0]);
    *speed = ecliptic[3];
    return true;
}

double Calculation::storedTerrestrialTime() const
{
    return terrestrialTime(momentUtc(true));
}

double Calculation::terrestrialTime(double julianDayUt) const
{
    QMutexLocker lock(mutex);
    return julianDayUt + swe_deltat(julianDayUt);
}

Planet Calculation::planetAt(int id, double julianDayTT) const
{
    Planet point;
    // The point is filled in and returned even when the library reports an error; chartPoints()
    // calls computePoint() itself because it needs the result flag.
    computePoint(id, julianDayTT, &point);
    return point;
}

bool Calculation::computePoint(int id, double julianDayTT, Planet *computed) const
{
    const bool descendingNode = id == PointId::DescendingNode;
    const int body = descendingNode ? SE_MEAN_NODE : id;
    double ecliptic[6] = {};
    double equatorial[6] = {};
    char eclipticError[AS_MAXCH] = {};
    char equatorialError[AS_MAXCH] = {};
    int32 eclipticResult = 0;
    int32 equatorialResult = 0;
    {
        QMutexLocker lock(mutex);
        eclipticResult = swe_calc(julianDayTT, body, SEFLG_SPEED, ecliptic, eclipticError);
        // With the same moment and speed flag the library answers this from the position it
        // has just computed instead of computing it again.
        equatorialResult = swe_calc(julianDayTT, body, SEFLG_SPEED | SEFLG_EQUATORIAL, equatorial, equatorialError);
    }
    if (eclipticResult < 0)
        logLibraryError(eclipticError);
    if (equatorialResult < 0)
        logLibraryError(equatorialError);

    Planet &point = *computed;
    point.id = id;
    point.longitude = normalized(descendingNode ? ecliptic[0] + 180.0 : ecliptic[0]);
    // The opposite point of the sphere has the same declination with the sign reversed.
    point.declination = descendingNode ? -equatorial[1] : equatorial[1];
    // Relies on the ids from Mercury to Pluto being consecutive. The Sun, the Moon and the nodes
    // fall outside the range and are not marked retrograde, whatever their speed.
    const bool moving = id >= PointId::Mercury && id <= PointId::Pluto;
    point.retrograde = moving && ecliptic[3] < 0.0 ? 1 : 0;
    // Only the ecliptic call decides success; an error in the equatorial one is just logged.
    return eclipticResult >= 0;
}

QList<Planet> Calculation::chartPoints(double asc, double mc, bool all, bool atStored) const
{
    // Every point of a chart is computed at the same moment: its Julian day and delta T once.
    const double julianDayTT = terrestrialTime(momentUtc(atStored));
    QList<Planet> points;
    const QList<int> ids = settings.planetIds(all);
    for (int id : ids) {
        if (id == PointId::AscendingNode && !settings.ascendingNode)
            continue;
        Planet point;
        if (!computePoint(id, julianDayTT, &point))
            continue;
        // The level depends on the points already in the list, so the order of the ids decides
        // which of two close points stays at level 0. The angles come afterwards and take no part
        // in this.
        point.level = stackingLevel(points, point.longitude);
        points.append(point);
    }
    auto appendAngle = [this, &points, julianDayTT](int id, double longitude) {
        Planet point;
        point.id = id;
        point.longitude = longitude;
        point.declination = eclipticDeclination(longitude, julianDayTT);
        point.isBody = false;
        points.append(point);
    };
    if (settings.ascendant)
        appendAngle(PointId::Ascendant, asc);
    if (settings.meridian)
        appendAngle(PointId::Midheaven, mc);
    return points;
}

double Calculation::eclipticDeclination(double longitude, double julianDayTT) const
{
    // The angles lie on the ecliptic (latitude 0); turned by the true obliquity of the date, as
    // the bodies' equatorial positions are.
    double nutation[6] = {};
    char error[AS_MAXCH] = {};
    {
        QMutexLocker lock(mutex);
        if (swe_calc(julianDayTT, SE_ECL_NUT, 0, nutation, error) < 0)
            logLibraryError(error);
    }
    double ecliptic[3] = {longitude, 0.0, 1.0};
    double equatorial[3] = {};
    // A negative obliquity makes swe_cotrans() turn from ecliptic to equatorial; a positive one
    // would go the other way. With an obliquity of 23.44, longitude 90 gets declination 23.44 and
    // longitude 0 gets 0.
    swe_cotrans(ecliptic, equatorial, -nutation[0]);
    return equatorial[1];
}

// Keeps the last result, so that asking for ascendant, midheaven and cusps of one moment and place
// computes them once. The mutex guards lastHouses as well as the library, and the returned copy is
// made before it is released.
Houses Calculation::houses(bool atStored) const
{
    const QDateTime moment = momentUtc(atStored);
    const double latitude = person.latitude();
    const double longitude = person.longitude();
    QMutexLocker lock(mutex);
    // swe_houses() takes universal time, so delta T is not added here as it is for the bodies.
    const double jd = EphemerisCalls::julianDay(moment);
    HousesOfPlace &last = lastHouses;
    // Empty cusps mean that nothing has been computed yet. Anything else that comes to influence
    // the houses must join this comparison, or an outdated result would be returned.
    if (last.houses.cusps.isEmpty() || last.julianDay != jd || last.latitude != latitude
        || last.longitude != longitude) {
        double cusps[13] = {};
        double ascmc[10] = {};
        swe_houses(jd, latitude, longitude, 'P', cusps, ascmc);
        last.julianDay = jd;
        last.latitude = latitude;
        last.longitude = longitude;
        last.houses.cusps.clear();
        last.houses.cusps.reserve(12);
        // The library numbers the cusps from 1 and leaves element 0 unused; the list starts with
        // house 1 at index 0.
        for (int i = 1; i <= 12; ++i)
            last.houses.cusps.append(cusps[i]);
        last.houses.ascendant = ascmc[SE_ASC];
        last.houses.midheaven = ascmc[SE_MC];
    }
    return last.houses;
}

double Calculation::ascendant(bool atStored) const
{
    return houses(atStored).ascendant;
}

double Calculation::midheaven(bool atStored) const
{
    return houses(atStored).midheaven;
}

QList<double> Calculation::houseCusps(bool atStored) const
{
    return houses(atStored).cusps;
}

int Calculation::sunSign(const QDateTime &t) const
{
    const QDateTime moment = utcOf(t);
    double position[6] = {};
    char error[AS_MAXCH] = {};
    int32 result = 0;
    {
        QMutexLocker lock(mutex);
        // Both steps run under the lock already held; terrestrialTime() would try to take the same
        // mutex again.
        const double jd = EphemerisCalls::julianDay(moment);
        result = swe_calc(jd + swe_deltat(jd), SE_SUN, SEFLG_SPEED, position, error);
    }
    if (result < 0)
        logLibraryError(error);
    double degree = 0.0;
    return signAndDegree(position[0], degree);
}

QList<Aspect> Calculation::aspectsBetween(const QList<Planet> &first, const QList<Planet> &second,
                                          bool allowSameId) const
{
    // With both groups switched off no aspect can be found, so the definitions need not be built.
    if (!settings.majorAspects && !settings.minorAspects)
        return {};
    return aspectsBetween(first, second, allowSameId, AspectDescriptionCommon());
}

QList<Aspect> Calculation::aspectsBetween(const QList<Planet> &first, const QList<Planet> &second, bool allowSameId,
                                          const AspectDescriptionCommon &definitions) const
{
    return AspectFinder(definitions, settings.majorAspects, settings.minorAspects).find(first, second, allowSameId);
}

QList<Aspect> Calculation::aspectsWithin(const QList<Planet> &first, const QList<Planet> &second) const
{
    // An empty second list means the first against itself. Each pair is then met both ways round,
    // as a with b and b with a; removeMirroredAspects() drops the repeat.
    return aspectsBetween(first, second.isEmpty() ? first : second, false);
}

QList<Aspect> Calculation::aspectsWithin(const QList<Planet> &first, const QList<Planet> &second,
                                         const AspectDescriptionCommon &definitions) const
{
    return aspectsBetween(first, second.isEmpty() ? first : second, false, definitions);
}

QList<Aspect> Calculation::crossAspects(const QList<Planet> &first, const QList<Planet> &second) const
{
    // The lists belong to different charts, so equal ids are different points and may form an
    // aspect, such as a transiting Sun with the natal Sun.
    return aspectsBetween(first, second, true);
}

QList<Aspect> Calculation::crossAspects(const QList<Planet> &first, const QList<Planet> &second,
                                        const AspectDescriptionCommon &definitions) const
{
    return aspectsBetween(first, second, true, definitions);
}

QList<Aspect> Calculation::removeMirroredAspects(const QList<Aspect> &aspects)
{
    QList<Aspect> kept;
    for (const Aspect &aspect : aspects) {
        // Compares the ids alone, not the kind of aspect, so one aspect stays for each pair: the
        // first in the list.
        if (indexOfAspect(kept, aspect.id1, aspect.id2, false) < 0)
            kept.append(aspect);
    }
    return kept;
}

int Calculation::indexOfAspect(const QList<Aspect> &aspects, int a, int b, bool ordered)
{
    for (int i = 0; i < aspects.size(); ++i) {
        const Aspect &aspect = aspects.at(i);
        if ((aspect.id1 == a && aspect.id2 == b) || (!ordered && aspect.id1 == b && aspect.id2 == a))
            return i;
    }
    return -1;
}

int Calculation::signAndDegree(double longitude, double &degree)
{
    if (!std::isfinite(longitude)) {
        degree = std::numeric_limits<double>::quiet_NaN();
        return -1;
    }
    const double value = normalized(longitude);
    // The normalised value is below 360, which keeps the sign within 0 to 11. Longitude 95 gives
    // sign 3 and 5 degrees.
    const int sign = static_cast<int>(std::floor(value / 30.0));
    degree = value - 30.0 * sign;
    return sign;
}

// Returns the house from 1 to 12, or 0 when there are not exactly twelve cusps or no house
// matches. A house includes its own cusp but not the next one. Cusps must lie within 0 to 360,
// like the normalised longitude.
int Calculation::houseOf(double longitude, const QList<double> &cusps)
{
    if (cusps.size() != 12)
        return 0;
    const double value = normalized(longitude);
    for (int i = 0; i < 12; ++i) {
        const double begin = cusps.at(i);
        const double end = cusps.at((i + 1) % 12);
        // A house from 350 to 20 begins above its end, so either condition is enough: 355 passes
        // the first and 5 the second.
        const bool inside = begin <= end ? (value >= begin && value < end)
                                         : (value >= begin || value < end); // the house holding 0 degrees
        if (inside)
            return i + 1;
    }
    return 0;
}

int Calculation::stackingLevel(const QList<Planet> &earlier, double longitude)
{
    // The lowest level no close earlier point holds: counting the close points instead gave two
    // neighbours of a chain the same level, their glyphs on top of each other.
    QSet<int> taken;
    for (const Planet &point : earlier) {
        // remainder() gives the signed shorter way round, from -180 to 180, so 359 and 2 are 3
        // degrees apart.
        const double apart = std::fabs(std::remainder(point.longitude - longitude, 360.0));
        if (apart < stackingDistance)
            taken.insert(point.level);
    }
    int level = 0;
    // Points at 10, 14 and 18 degrees get levels 0, 1 and 0: the third is close only to the
    // second, whose level is 1.
    while (taken.contains(level))
        ++level;
    return level;
}

std::optional<DegMinSec> Calculation::toDegMinSec(double x)
{
    // Beyond this the whole degrees do not fit an int.
    constexpr double largestAngle = 2147483647.0;
    if (!std::isfinite(x) || std::fabs(x) > largestAngle)
        return std::nullopt;
    DegMinSec result;
    // Returns zeros with no minus sign, so a tiny negative angle does not show as minus zero.
    if (x >= -zeroAngle && x <= zeroAngle)
        return result;
    double whole = 0.0;
    const double fraction = std::modf(x, &whole);
    // For 12.1 the fraction gives just under 360 seconds; the slack lifts it over, and the result
    // is 6 minutes 0 seconds instead of 5 minutes 59.
    const int seconds = static_cast<int>(std::fabs(fraction) * 3600.0 + secondsRoundingSlack);
    result.degrees = static_cast<int>(whole);
    result.minutes = seconds / 60;
    result.seconds = seconds % 60;
    // The sign is kept apart because whole degrees lose it between -1 and 0: -0.5 becomes 0
    // degrees 30 minutes with negative set.
    result.negative = x < 0.0;
    return result;
}

// Must run on the thread whose ephemeris files are to be closed, since the library keeps its state
// per thread. It acquires the mutex for itself, so no Calculation has to exist.
void Calculation::closeThreadFiles()
{
    QMutex *lockOfLibrary = CalculationMutexHolder::acquire();
    {
        QMutexLocker lock(lockOfLibrary);
        swe_close();
    }
    CalculationMutexHolder::release();
}
