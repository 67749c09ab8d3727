#include "Calculation.h"

#include "CivilFrame.h"
#include "EphemerisCalls.h"

#include <QDebug>
#include <QMutexLocker>

#include <swephexp.h>

#include <cmath>

namespace {

constexpr qint64 tropicalYearSeconds = 31556925;
constexpr qint64 daySeconds = 86400;
// A step refined below this many seconds is finished by trying each of its seconds.
constexpr qint64 oneByOneBelow = 10;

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

QDateTime wholeSeconds(const QDateTime &t)
{
    return t.addMSecs(-t.time().msec());
}

// Caller holds the calculation mutex.
double longitudeAt(int body, const QDateTime &moment)
{
    double position[6] = {};
    EphemerisCalls::eclipticPosition(EphemerisCalls::julianDay(moment), body, position);
    return position[0];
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

// Whether the body passed its natal longitude between two positions, forwards or backwards,
// also when 0 degrees lies between them. A jump of 100 degrees or more is the body passing the
// point opposite, where the signed distance turns from +180 to -180.
bool passes(double previous, double current, double natal)
{
    const double before = signedDistance(previous, natal);
    const double now = signedDistance(current, natal);
    if (std::fabs(now - before) >= 100.0)
        return false;
    return (before < 0.0 && now >= 0.0) || (before > 0.0 && now <= 0.0);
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
        // year apart, so the scan starts a day early. The Sun never moves backwards: a day's
        // step cannot step over two passes.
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

// Caller holds the calculation mutex. The first whole second at or after `after` at which the body
// stands closest to natal while passing it; null when the scan gives up.
QDateTime findReturn(int body, double natal, const QDateTime &anchor, const QDateTime &after)
{
    const ReturnScan scan = scanFor(body, anchor);
    if (scan.step <= 0)
        return {};

    QDateTime at = scan.start;
    double longitude = natal;
    if (at < after) {
        at = after;
        longitude = longitudeAt(body, at);
    } else if (body == SE_SUN || body == SE_MOON) {
        longitude = longitudeAt(body, at);
    } // the slower bodies start at the anchor itself, which stands at natal

    // Coarse scan: the pass lies between `before` and `at`.
    const QDateTime limit = at.addSecs(scan.limitSeconds);
    int stepsBeforeJump = scan.stepsBeforeJump;
    qint64 step = scan.step;
    QDateTime before;
    double longitudeBefore = 0.0;
    for (;;) {
        if (at > limit)
            return {};
        before = at;
        longitudeBefore = longitude;
        at = at.addSecs(step);
        longitude = longitudeAt(body, at);
        if (passes(longitudeBefore, longitude, natal))
            break;
        if (stepsBeforeJump > 0 && --stepsBeforeJump == 0 && scan.jump > at) {
            at = scan.jump;
            longitude = longitudeAt(body, at);
        }
    }

    // Each refinement scans the last step again in tenths (rounded down, so one more may be needed).
    while (step >= oneByOneBelow) {
        const qint64 coarse = step;
        step /= 10;
        const qint64 subSteps = (coarse + step - 1) / step;
        at = before;
        longitude = longitudeBefore;
        bool found = false;
        for (qint64 i = 0; i < subSteps && !found; ++i) {
            before = at;
            longitudeBefore = longitude;
            at = at.addSecs(step);
            longitude = longitudeAt(body, at);
            found = passes(longitudeBefore, longitude, natal);
        }
        if (!found)
            return {};
    }

    // The closest whole second of the last step.
    QDateTime closest = before;
    double closestDistance = std::fabs(signedDistance(longitudeBefore, natal));
    for (qint64 second = 1; second <= step; ++second) {
        const QDateTime t = before.addSecs(second);
        const double distance = std::fabs(signedDistance(second == step ? longitude : longitudeAt(body, t), natal));
        if (distance < closestDistance) {
            closest = t;
            closestDistance = distance;
        }
    }
    return closest;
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
    return found.isValid() ? found.toOffsetFromUtc(CivilFrame::offsetSeconds(utc)) : QDateTime();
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
    const int offset = CivilFrame::offsetSeconds(utc);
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
            found = findReturn(id, natal, previous, previous);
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
