#include "Calculation.h"

#include "AspectDescriptionCommon.h"
#include "AspectFinder.h"
#include "AspectPeriodProbe.h"
#include "CivilTime.h"

#include <algorithm>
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

int firstStep(const AspectPeriod &period, PeriodPairs pairs)
{
    if (pairs == PeriodPairs::TransitToNatal) {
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
// already fails. The probe gives, at a moment, how many degrees are left of the orb. Steps that
// fail are taken back and tried again ten or so times finer until a step of `finest` minutes
// fails.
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
qint64 edgeOf(qint64 start, int direction, int first, int finest, bool brokenHourBeyond, AspectPeriodProbe &probe)
{
    const double fastestApart = probe.fastestApartPerMinute();
    qint64 edge = start;
    qint64 t = start;
    // Only a step longer than an hour asks for the margin where it starts; past a known break
    // no such step is taken.
    double marginAtT = brokenHourBeyond ? 0.0 : std::max(0.0, probe.margin(start, false));
    const qint64 limit = start + direction * longestPeriodSeconds * 1000;
    const qint64 brokenAfter = brokenHourBeyond ? hourMinutes * minuteMilliseconds : std::numeric_limits<qint64>::max();
    int step = first;
    for (;;) {
        const qint64 next = t + direction * minuteMilliseconds * step;
        if (direction < 0 ? next < limit : next > limit)
            break;
        const bool knownBroken = direction * (next - start) >= brokenAfter;
        // Only a step longer than an hour weighs the margins; the steps never grow again.
        const double marginAtProbe = knownBroken ? -1.0 : probe.margin(next, step <= hourMinutes);
        const bool unbroken = step <= hourMinutes || marginAtT + marginAtProbe >= fastestApart * step;
        if (marginAtProbe >= 0.0 && unbroken) {
            t = next;
            edge = next;
            marginAtT = marginAtProbe;
        } else if (step == finest) {
            break;
        } else {
            step = finerStep(step);
        }
    }
    return edge;
}

// The search's steps in minutes: the first and the finest.
struct EdgeSteps
{
    int first = 0;
    int finest = 0;
};

// The edge reached from `from` (civil time at the fixed offset of the probes) in `direction`,
// carrying that offset.
QDateTime edgeFrom(const QDateTime &from, int direction, bool brokenHourBeyond, EdgeSteps steps, int offset,
                   AspectPeriodProbe &probe)
{
    const qint64 start = CivilTime::atOffset(from, offset).toMSecsSinceEpoch();
    const qint64 found = edgeOf(start, direction, steps.first, steps.finest, brokenHourBeyond, probe);
    return QDateTime::fromMSecsSinceEpoch(found, Qt::OffsetFromUTC, offset);
}

} // namespace

AspectPeriod Calculation::aspectPeriods(const AspectPeriod &period, int finestStep, bool firstAtStored,
                                        bool secondAtStored, const PersonalData &first, const PersonalData &second,
                                        PeriodPairs pairs, const AspectDescriptionCommon &definitions,
                                        const PeriodBreaksSeen &seen, const PeriodSearchAids &aids) const
{
    std::optional<AspectFinder> ownFinder;
    if (!aids.finder)
        ownFinder.emplace(definitions, settings.majorAspects, settings.minorAspects);
    AspectPeriodProbe probe(*this, aids.finder ? *aids.finder : *ownFinder, period, pairs,
                            definitions.orb(period.id, period.id1, period.id2));
    probe.useTrack(aids.track);
    // A point asked at its own chart's moment is the same at every probe.
    const bool transitToNatal = pairs == PeriodPairs::TransitToNatal;
    if (!firstAtStored) {
        const auto known = aids.firstAtOwnMoment.constFind(period.id1);
        if (!transitToNatal)
            probe.holdFirst(planet(period.id1, false));
        else if (known != aids.firstAtOwnMoment.cend())
            probe.holdFirst(*known);
        else
            probe.holdFirst(pointAt(period.id1, first.utcDateTime()));
    }
    if (!secondAtStored)
        probe.holdSecond(transitToNatal ? pointAt(period.id2, second.utcDateTime()) : planet(period.id2, false));

    EdgeSteps steps;
    steps.first = firstStep(period, pairs);
    steps.finest = reachableFinestStep(finestStep, steps.first);
    // Like every stored moment, begin and end are civil time at the stored offset; they are
    // handed back carrying it, moved or not.
    const int offset = CivilTime::offsetSeconds(utc);
    AspectPeriod result = period;
    if (period.begin.isValid())
        result.begin = edgeFrom(period.begin, -1, seen.hourBeforeBegin, steps, offset, probe);
    if (period.end.isValid())
        result.end = edgeFrom(period.end, 1, seen.hourAfterEnd, steps, offset, probe);
    return result;
}
