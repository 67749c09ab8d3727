#include "Calculation.h"

#include "CivilTime.h"
#include "EphemerisCalls.h"

#include <QDebug>
#include <QMutexLocker>

#include <swephexp.h>

#include <cmath>

namespace {

constexpr qint64 tropicalYearSeconds = 31556925;
constexpr qint64 daySeconds = 86400;

// How the coarse scan for one body runs.
struct ReturnScan
{
    qint64 step = 0;         // seconds
    QDateTime start;
    qint64 limitSeconds = 0; // the scan gives up this long after it started
    // Jupiter to Pluto: after this many fruitless steps from the start the body is far from its
    // longitude for most of its orbit, so the scan jumps to nine tenths of a period later.
    int stepsBeforeJump = 0;
    QDateTime jump;
};

// The body at one whole second: how far it stands from the natal longitude, and which way it moves.
struct Sample
{
    QDateTime at;
    double distance = 0.0; // degrees from natal, in (-180, 180]
    double speed = 0.0;    // degrees a day along the ecliptic
};

QDateTime wholeSeconds(const QDateTime &t)
{
    return t.addMSecs(-t.time().msec());
}

// Angle from natal to longitude, in (-180, 180].
double signedDistance(double longitude, double natal)
{
    double d = std::fmod(longitude - natal, 360.0);
    if (d > 180.0)
        d -= 360.0;
    else if (d <= -180.0)
        d += 360.0;
    return d;
}

// Caller holds the calculation mutex.
double longitudeAt(int body, const QDateTime &moment)
{
    double position[6] = {};
    EphemerisCalls::eclipticPosition(EphemerisCalls::julianDay(moment), body, position);
    return position[0];
}

// Caller holds the calculation mutex.
Sample sampleAt(int body, double natal, const QDateTime &moment)
{
    double position[6] = {};
    EphemerisCalls::eclipticPosition(EphemerisCalls::julianDay(moment), body, position);
    return {moment, signedDistance(position[0], natal), position[3]};
}

// Whether the body passed its natal longitude from a to b, forwards or backwards, 0 degrees
// between them or not. A change of sign across ±180 is the body passing the opposite point.
// A sample standing exactly on natal counts as the pass of the step it ends, not of the one it
// starts, so each pass is found once.
bool passes(const Sample &a, const Sample &b)
{
    if (std::fabs(b.distance - a.distance) >= 180.0)
        return false;
    return (a.distance < 0.0 && b.distance >= 0.0) || (a.distance > 0.0 && b.distance <= 0.0);
}

QDateTime midpoint(const Sample &a, const Sample &b)
{
    return a.at.addSecs(a.at.secsTo(b.at) / 2);
}

// Caller holds the calculation mutex. The whole second, within a second, at which the body turns
// between a and b, whose speeds have opposite signs.
Sample station(int body, double natal, Sample a, Sample b)
{
    while (a.at.secsTo(b.at) > 1) {
        const Sample m = sampleAt(body, natal, midpoint(a, b));
        ((m.speed < 0.0) == (a.speed < 0.0) ? a : b) = m;
    }
    // The body's furthest reach before it turns.
    const bool wasMovingForward = a.speed > 0.0;
    return (wasMovingForward ? b.distance > a.distance : b.distance < a.distance) ? b : a;
}

// Caller holds the calculation mutex. The first pass of natal between a and b as a bracket
// [first, second] inside which the body moves one way only; false when it does not pass.
// A body that turns inside the step may pass twice and end on the side it started from: the
// step is split at its station.
bool firstPass(int body, double natal, const Sample &a, const Sample &b, Sample *first, Sample *second)
{
    if ((a.speed < 0.0) != (b.speed < 0.0)) {
        const Sample turn = station(body, natal, a, b);
        if (passes(a, turn)) {
            *first = a;
            *second = turn;
            return true;
        }
        if (passes(turn, b)) {
            *first = turn;
            *second = b;
            return true;
        }
        return false;
    }
    if (!passes(a, b))
        return false;
    *first = a;
    *second = b;
    return true;
}

// Caller holds the calculation mutex. The whole second closest to natal inside a bracket that
// the body passes natal in, moving one way; the earlier second on a tie.
QDateTime closestSecond(int body, double natal, Sample a, Sample b)
{
    while (a.at.secsTo(b.at) > 1) {
        const Sample m = sampleAt(body, natal, midpoint(a, b));
        (passes(a, m) ? b : a) = m;
    }
    return std::fabs(b.distance) < std::fabs(a.distance) ? b.at : a.at;
}

// Caller holds the calculation mutex. The tropical period in years, 0 when the library fails.
double tropicalPeriod(int body, const QDateTime &moment)
{
    const double jd = EphemerisCalls::julianDay(moment);
    double elements[50] = {};
    char error[AS_MAXCH] = {};
    if (swe_get_orbital_elements(jd + swe_deltat(jd), body, SEFLG_SWIEPH, elements, error) < 0) {
        qDebug().noquote() << QStringLiteral("Error: ") + QString::fromLatin1(error);
        return 0.0;
    }
    return elements[12];
}

// Caller holds the calculation mutex. anchor is a moment at which the body stood at its natal
// longitude: the birth or the previous return.
ReturnScan scanFor(int body, const QDateTime &anchor)
{
    ReturnScan scan;
    if (body == SE_SUN) {
        // Successive solar returns lie up to about 18 minutes either side of a mean tropical
        // year apart, so the scan starts a day early.
        scan.step = daySeconds;
        scan.start = wholeSeconds(Calculation::addPeriod(anchor, 1.0)).addSecs(-daySeconds);
        scan.limitSeconds = 2 * tropicalYearSeconds;
        return scan;
    }
    if (body == SE_MOON) {
        // Successive lunar returns lie 27.2 to 27.5 days apart.
        scan.step = daySeconds;
        scan.start = anchor.addSecs(25 * daySeconds);
        scan.limitSeconds = 60 * daySeconds;
        return scan;
    }
    const double period = tropicalPeriod(body, anchor);
    const int steps = body <= SE_SATURN ? 30 : body == SE_URANUS ? 60 : body == SE_NEPTUNE ? 90 : 120;
    scan.step = static_cast<qint64>(period * tropicalYearSeconds * 0.1 / steps);
    scan.start = anchor;
    if (body <= SE_MARS) {
        // Seen from the Earth, Mercury, Venus and Mars come back to a longitude within about
        // two years, retrograde loops included.
        scan.limitSeconds = 4 * tropicalYearSeconds;
    } else {
        scan.limitSeconds = static_cast<qint64>(2.0 * period * tropicalYearSeconds);
        scan.stepsBeforeJump = steps;
        scan.jump = wholeSeconds(Calculation::addPeriod(anchor, 0.9 * period));
    }
    return scan;
}

// Caller holds the calculation mutex. The whole second closest to natal of the first pass after
// `after` (a pass at `after` itself does not count); null when the scan gives up.
// Every step of the coarse scan is checked for a change of side and for a station, so two passes
// around a turn of the body inside one step are both found.
QDateTime findReturn(int body, double natal, const QDateTime &anchor, const QDateTime &after)
{
    const ReturnScan scan = scanFor(body, anchor);
    if (scan.step <= 0)
        return {};

    Sample previous = sampleAt(body, natal, scan.start < after ? after : scan.start);
    const QDateTime limit = previous.at.addSecs(scan.limitSeconds);
    int stepsBeforeJump = scan.stepsBeforeJump;
    while (previous.at <= limit) {
        const Sample next = sampleAt(body, natal, previous.at.addSecs(scan.step));
        Sample first;
        Sample second;
        if (firstPass(body, natal, previous, next, &first, &second))
            return closestSecond(body, natal, first, second);
        previous = next;
        if (stepsBeforeJump > 0 && --stepsBeforeJump == 0 && scan.jump > previous.at)
            previous = sampleAt(body, natal, scan.jump);
    }
    return {};
}

} // namespace

QDateTime Calculation::addPeriod(const QDateTime &t, double years)
{
    return t.addSecs(static_cast<qint64>(years * tropicalYearSeconds)).addMSecs(190);
}

QDateTime Calculation::nextReturn(const QDateTime &from, const QDateTime &after, int id) const
{
    if (id < SE_SUN || id > PointId::Pluto || !from.isValid())
        return {};
    const QDateTime anchor = wholeSeconds(utcOf(from));
    const QDateTime searchFrom = after.isValid() ? wholeSeconds(utcOf(after)) : anchor;
    QDateTime found;
    {
        QMutexLocker lock(mutex);
        found = findReturn(id, longitudeAt(id, anchor), anchor, searchFrom);
    }
    return found.isValid() ? found.toOffsetFromUtc(CivilTime::offsetSeconds(utc)) : QDateTime();
}

QList<QDateTime> Calculation::returnDates(const QDateTime &date, int id) const
{
    if (date.isValid()) {
        const QDateTime next = nextReturn(date, date, id);
        return next.isValid() ? QList<QDateTime>{next} : QList<QDateTime>{};
    }
    return returnsFrom(person.dateTime(), QDateTime(), id, 2);
}

QList<QDateTime> Calculation::returnDatesInRange(const QDateTime &start, const QDateTime &end, int id) const
{
    return returnsFrom(start.isValid() ? start : person.dateTime(), end, id, 2);
}

QList<QDateTime> Calculation::returnsFrom(const QDateTime &start, const QDateTime &end, int id, int countAfterEnd) const
{
    QList<QDateTime> moments{start};
    if (id < SE_SUN || id > PointId::Pluto || !start.isValid())
        return moments;
    const int offset = CivilTime::offsetSeconds(utc);
    const QDateTime startUtc = wholeSeconds(utcOf(start));
    const QDateTime endUtc = end.isValid() ? utcOf(end) : QDateTime();
    double natal = 0.0;
    {
        QMutexLocker lock(mutex);
        natal = longitudeAt(id, startUtc);
    }
    // Every return is searched for the longitude at the start, from the previous return on, so
    // the list holds each return once, none skipped, without the drift of measuring anew.
    QDateTime previous = startUtc;
    int afterEnd = 0;
    while (afterEnd < countAfterEnd) {
        QDateTime found;
        {
            QMutexLocker lock(mutex);
            // The second after the last return: its whole second may lie just before the pass.
            found = findReturn(id, natal, previous, previous == startUtc ? previous : previous.addSecs(1));
        }
        if (!found.isValid())
            break;
        moments.append(found.toOffsetFromUtc(offset));
        if (!endUtc.isValid() || found > endUtc)
            ++afterEnd;
        previous = found;
    }
    return moments;
}
