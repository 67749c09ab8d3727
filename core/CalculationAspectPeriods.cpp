#include "Calculation.h"

#include "AspectDescriptionCommon.h"
#include "AspectFinder.h"
#include "CivilTime.h"
#include "MovingPointTrack.h"
#include "PointMotion.h"

#include <QVarLengthArray>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <limits>
#include <optional>

namespace {

// Search steps in minutes, coarsest first: 100 days, 10 days, a day, 12 hours, then down to a minute.
constexpr int stepLadder[] = {144000, 14400, 1440, 720, 60, 30, 15, 5, 1};
// An aspect between two points that keep their distance (the two nodes) would hold for ever;
// no real period comes near this.
constexpr qint64 longestPeriodSeconds = 300LL * 365 * 86400;

int firstStep(const AspectPeriod &period, int mode)
{
    if (mode == 1) {
        if (period.id2 >= 5 && period.id2 <= 7)
            return 144000;
        if (period.id2 == 8 || period.id2 == 9)
            return 14400;
        return 1440;
    }
    return period.id1 >= 5 && period.id2 >= 5 ? 14400 : 1440;
}

int finerStep(int step)
{
    const auto *next = std::upper_bound(std::begin(stepLadder), std::end(stepLadder), step, std::greater<int>());
    return next == std::end(stepLadder) ? 1 : *next;
}

// The search only ends on a step of the ladder no coarser than the first: asked for another, it
// stops at the next finer one of those.
int reachableFinestStep(int finestStep, int first)
{
    const int wanted = std::min(finestStep, first);
    const auto *step = std::find_if(std::begin(stepLadder), std::end(stepLadder),
                                    [wanted](int value) { return value <= wanted; });
    return step == std::end(stepLadder) ? 1 : *step;
}

// The scan that finds periods looks once an hour; no step up to that long is doubted.
constexpr int hourMinutes = 60;
constexpr qint64 minuteMilliseconds = 60000;

// The last moment (milliseconds since the epoch), stepping from `start` in `direction` (-1 back,
// +1 forward), at which the aspect holds without a break; `start` itself when the first step
// already fails. `margin` gives, at a moment, how many degrees are left of the orb (negative
// when the aspect does not hold there); asked for no more than whether the aspect holds, it may
// answer any margin of the right sign. Steps that fail are taken back and tried again ten or so
// times finer until a step of `finest` minutes fails.
//
// An aspect that holds at both ends of a long step may still have broken off in between: a slow
// point turning round near the edge of the orb leaves it for weeks and returns. So a step longer
// than an hour counts only when the margins at its two ends, used up at the fastest the two
// points can move apart (degrees a minute), cover the whole step; otherwise it counts as failed.
//
// With brokenHourBeyond the aspect is known not to hold an hour beyond `start`. Every probe at
// or past that hour then fails without being computed: the one on it plainly, a longer step past
// it because no margins can cover a step across a moment where the aspect does not hold. The
// finer steps always divide an hour, so none of them jumps past it.
template<typename MarginOf>
qint64 edgeOf(qint64 start, int direction, int first, int finest, double fastestApart, bool brokenHourBeyond,
              const MarginOf &margin)
{
    qint64 edge = start;
    qint64 t = start;
    // Only a step longer than an hour asks for the margin where it starts; past a known break
    // no such step is taken.
    double marginAtT = brokenHourBeyond ? 0.0 : std::max(0.0, margin(start, false));
    const qint64 limit = start + direction * longestPeriodSeconds * 1000;
    const qint64 brokenAfter = brokenHourBeyond ? hourMinutes * minuteMilliseconds : std::numeric_limits<qint64>::max();
    int step = first;
    for (;;) {
        const qint64 probe = t + direction * minuteMilliseconds * step;
        if (direction < 0 ? probe < limit : probe > limit)
            break;
        const bool knownBroken = direction * (probe - start) >= brokenAfter;
        // Only a step longer than an hour weighs the margins; the steps never grow again.
        const double marginAtProbe = knownBroken ? -1.0 : margin(probe, step <= hourMinutes);
        const bool unbroken = step <= hourMinutes || marginAtT + marginAtProbe >= fastestApart * step;
        if (marginAtProbe >= 0.0 && unbroken) {
            t = probe;
            edge = probe;
            marginAtT = marginAtProbe;
        } else if (step == finest) {
            break;
        } else {
            step = finerStep(step);
        }
    }
    return edge;
}

} // namespace

AspectPeriod Calculation::aspectPeriods(const AspectPeriod &period, int finestStep, bool firstAtStored,
                                        bool secondAtStored, const PersonalData &first, const PersonalData &second,
                                        int mode, const AspectDescriptionCommon &definitions,
                                        const PeriodBreaksSeen &seen, const PeriodSearchAids &aids)
{
    const bool transitToNatal = mode == 1;
    // A natal point asked at its own moment is the same at every probe.
    const bool natalFixed = transitToNatal && !firstAtStored;
    Planet natalPoint;
    if (natalFixed) {
        const auto known = aids.firstAtOwnMoment.constFind(period.id1);
        if (known != aids.firstAtOwnMoment.cend()) {
            natalPoint = *known;
        } else {
            person = first;
            natalPoint = planet(period.id1, false);
            person = second;
        }
    }

    const double orb = definitions.orb(period.id, period.id1, period.id2);
    std::optional<AspectFinder> ownFinder;
    if (!aids.finder)
        ownFinder.emplace(definitions, settings.majorAspects, settings.minorAspects);
    const AspectFinder &finder = aids.finder ? *aids.finder : *ownFinder;
    // The kinds of the finder that are this period's aspect, and the pair's orbs.
    QVarLengthArray<float, aspectCount> pairOrbs(finder.kindCount());
    finder.pairOrbs(period.id1, period.id2, pairOrbs.data());
    QVarLengthArray<int, aspectCount> periodKinds;
    for (int k = 0; k < finder.kindCount(); ++k) {
        const AspectDescription &definition = finder.definition(k);
        if (definition.id == period.id && definition.kind == period.kind && definition.colorClass == period.colorClass)
            periodKinds.append(k);
    }
    MovingPointTrack *track = aids.track;
    const bool secondOnTrack = secondAtStored && MovingPointTrack::follows(period.id2);
    const bool firstOnTrack = natalFixed || (!transitToNatal && firstAtStored && MovingPointTrack::follows(period.id1));
    // Probes are moments at the stored offset, in milliseconds since the epoch: their
    // Terrestrial Time from the seconds since the first the track judges, with that one's delta
    // T, which over the years a period may last moves by seconds at most, nothing to the track's
    // tolerance.
    const int offset = CivilTime::offsetSeconds(utc);
    qint64 knownSeconds = 0;
    double knownJulianDay = std::numeric_limits<double>::quiet_NaN();
    double deltaT = 0.0;
    // Whether the aspect holds at t, judged on the track's longitudes; false when the track
    // cannot tell it for certain.
    const auto judgedOnTrack = [&](qint64 t, bool *holds) {
        if (!track || !secondOnTrack || !firstOnTrack)
            return false;
        const qint64 seconds = t / 1000;
        if (std::isnan(knownJulianDay)) {
            knownJulianDay = julianDay(QDateTime::fromMSecsSinceEpoch(t, Qt::OffsetFromUTC, offset));
            knownSeconds = seconds;
            deltaT = terrestrialTime(knownJulianDay) - knownJulianDay;
        }
        const double julianDayTT = knownJulianDay + double(seconds - knownSeconds) / 86400.0 + deltaT;
        Planet one = natalPoint;
        Planet two;
        if ((!natalFixed && !track->at(period.id1, julianDayTT, &one)) || !track->at(period.id2, julianDayTT, &two))
            return false;
        const float lon1 = static_cast<float>(one.longitude);
        const float lon2 = static_cast<float>(two.longitude);
        const float distance = AspectFinder::distanceOf(lon1, lon2);
        if (finder.clearanceAt(pairOrbs.constData(), distance) <= MovingPointTrack::tolerance)
            return false;
        *holds = std::any_of(periodKinds.cbegin(), periodKinds.cend(),
                             [&](int k) { return finder.holdsAt(k, pairOrbs[k], distance); });
        return true;
    };
    const auto margin = [&](qint64 t, bool signOnly) {
        bool holds = false;
        if (signOnly && judgedOnTrack(t, &holds))
            return holds ? 0.0 : -1.0;
        storedDateTime = QDateTime::fromMSecsSinceEpoch(t, Qt::OffsetFromUTC, offset);
        Planet one = natalPoint;
        if (transitToNatal && !natalFixed) {
            person = first;
            one = planet(period.id1, true);
            person = second;
        } else if (!transitToNatal) {
            one = planet(period.id1, firstAtStored);
        }
        const Planet two = planet(period.id2, secondAtStored);
        // Across two charts a point may aspect its namesake; within one it may not.
        const QList<Aspect> candidates = finder.find({one}, {two}, transitToNatal);
        const auto match = std::find_if(candidates.cbegin(), candidates.cend(), [&period](const Aspect &candidate) {
            return candidate.id == period.id && candidate.kind == period.kind
                && candidate.colorClass == period.colorClass;
        });
        if (match == candidates.cend())
            return -1.0;
        // The distance as the aspect search measured it, from the longitudes it compared.
        double distance = std::fabs(match->lon1 - match->lon2);
        if (distance > 180.0)
            distance = 360.0 - distance;
        return std::max(0.0, orb - std::fabs(distance - match->angle));
    };
    const double firstMotion = natalFixed ? 0.0 : PointMotion::fastestDegreesPerDay(period.id1);
    const double fastestApart = (firstMotion + PointMotion::fastestDegreesPerDay(period.id2)) / (24.0 * 60.0);

    const int firstMinutes = firstStep(period, mode);
    const int finestMinutes = reachableFinestStep(finestStep, firstMinutes);
    // Like every stored moment, begin and end are civil time at the stored offset; they are
    // handed back carrying it, moved or not.
    AspectPeriod result = period;
    const auto edge = [&](const QDateTime &from, int direction, bool brokenHourBeyond) {
        const qint64 start = CivilTime::atOffset(from, offset).toMSecsSinceEpoch();
        const qint64 found =
            edgeOf(start, direction, firstMinutes, finestMinutes, fastestApart, brokenHourBeyond, margin);
        return QDateTime::fromMSecsSinceEpoch(found, Qt::OffsetFromUTC, offset);
    };
    if (period.begin.isValid())
        result.begin = edge(period.begin, -1, seen.hourBeforeBegin);
    if (period.end.isValid())
        result.end = edge(period.end, 1, seen.hourAfterEnd);
    return result;
}
