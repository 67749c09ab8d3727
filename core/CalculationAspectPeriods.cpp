#include "Calculation.h"

#include "AspectDescriptionCommon.h"
#include "CivilFrame.h"

#include <algorithm>
#include <functional>
#include <iterator>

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

// The last moment, stepping from `start` in `direction` (-1 back, +1 forward), at which `holds`
// is true; `start` itself when the first step already fails. Steps that fail are taken back and
// tried again ten or so times finer until a step of `finest` minutes fails.
QDateTime edgeOf(const QDateTime &start, int direction, int first, int finest,
                 const std::function<bool(const QDateTime &)> &holds)
{
    QDateTime edge = start;
    QDateTime t = start;
    const QDateTime limit = start.addSecs(direction * longestPeriodSeconds);
    int step = first;
    for (;;) {
        const QDateTime probe = t.addSecs(direction * 60LL * step);
        if (direction < 0 ? probe < limit : probe > limit)
            break;
        if (holds(probe)) {
            t = probe;
            edge = probe;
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
                                        int mode, const AspectDescriptionCommon &definitions)
{
    const bool transitToNatal = mode == 1;
    // A natal point asked at its own moment is the same at every probe.
    const bool natalFixed = transitToNatal && !firstAtStored;
    Planet natalPoint;
    if (natalFixed) {
        person = first;
        natalPoint = planet(period.id1, false);
        person = second;
    }

    const auto holds = [&](const QDateTime &t) {
        storedDateTime = t;
        Planet one = natalPoint;
        if (transitToNatal && !natalFixed) {
            person = first;
            one = planet(period.id1, true);
            person = second;
        } else if (!transitToNatal) {
            one = planet(period.id1, firstAtStored);
        }
        const Planet two = planet(period.id2, secondAtStored);
        const QList<Aspect> candidates = transitToNatal ? crossAspects({one}, {two}, definitions)
                                                        : aspectsWithin({one}, {two}, definitions);
        return std::any_of(candidates.cbegin(), candidates.cend(), [&period](const Aspect &candidate) {
            return candidate.id == period.id && candidate.kind == period.kind
                && candidate.colorClass == period.colorClass;
        });
    };

    const int firstMinutes = firstStep(period, mode);
    const int finestMinutes = reachableFinestStep(finestStep, firstMinutes);
    // Like every stored moment, begin and end are civil time at the stored offset; they are
    // handed back carrying it, moved or not.
    const int offset = CivilFrame::offsetSeconds(utc);
    AspectPeriod result = period;
    if (period.begin.isValid())
        result.begin = edgeOf(CivilFrame::atOffset(period.begin, offset), -1, firstMinutes, finestMinutes, holds);
    if (period.end.isValid())
        result.end = edgeOf(CivilFrame::atOffset(period.end, offset), 1, firstMinutes, finestMinutes, holds);
    return result;
}
