#include "CalculateAspectPeriodTable.h"

#include "AspectDescriptionCommon.h"
#include "AspectFinder.h"
#include "AspectPeriodDuplicates.h"
#include "AspectPeriodRows.h"
#include "AspectPeriodScan.h"
#include "AspectScanPlan.h"
#include "Calculation.h"
#include "CivilFrame.h"
#include "MovingPointTrack.h"

#include <algorithm>

namespace {

constexpr qint64 hour = 3600;
constexpr float scanShare = 49.0f;
constexpr float refinementShare = 50.0f;
constexpr float beforeRows = 99.9f;
constexpr float done = 100.0f;
constexpr float shownStep = 0.1f;

} // namespace

CalculateAspectPeriodTable::CalculateAspectPeriodTable(QObject *parent)
    : CalculateCommon(true, parent)
{
    static const bool registered = [] {
        qRegisterMetaType<AspectPeriod>("AspectPeriod");
        qRegisterMetaType<QList<AspectPeriod>>("QList<AspectPeriod>");
        qRegisterMetaType<QMap<int, int>>("QMap<int,int>");
        return true;
    }();
    Q_UNUSED(registered);
}

CalculateAspectPeriodTable::~CalculateAspectPeriodTable() = default;

void CalculateAspectPeriodTable::setParameters(const QDateTime &start, const QDateTime &end, int stepMinutes,
                                               int table, int data)
{
    applyInput([=] {
        dateStart = start;
        dateEnd = end;
        step = stepMinutes;
        typeTable = table;
        typeData = data;
    });
}

void CalculateAspectPeriodTable::cancel()
{
    cancelled = true;
}

// The page shows tenths of a percent: one signal for each of them is enough, where a long range
// would otherwise send one an hour of it to the GUI thread.
void CalculateAspectPeriodTable::report(float percent)
{
    progress = percent;
    if (percent < beforeRows && percent < shownProgress + shownStep)
        return;
    shownProgress = percent;
    emit currentProcces(percent);
}

void CalculateAspectPeriodTable::calculate()
{
    progress = 0.0f;
    shownProgress = -shownStep;
    const PersonalData &natal = typeData == 0 ? personal : partner;
    // An edge without an offset is a wall-clock time at the local record's offset; one with an
    // offset is an instant, and the start's offset is then the frame. The steps go at that one
    // offset, so a change of summer time inside the range moves no hour.
    const bool wallClock = dateStart.timeSpec() == Qt::LocalTime;
    const int offset = wallClock ? CivilFrame::offsetSeconds(local.utcOffset()) : dateStart.offsetFromUtc();
    const auto inFrame = [&](const QDateTime &edge) {
        return wallClock || !edge.isValid() ? CivilFrame::atOffset(edge, offset) : edge.toOffsetFromUtc(offset);
    };
    const QDateTime start = inFrame(dateStart);
    const QDateTime end = inFrame(dateEnd);

    // The angles never make a period, so they are not computed at all.
    AstroSettings points = settings;
    points.ascendant = false;
    points.meridian = false;
    calculation->setAstroSettings(points);
    calculation->setUtc(offset / 3600.0f);
    calculation->setDateTime(local.dateTime());
    // One read of the orb preset serves every search of the run.
    const AspectDescriptionCommon definitions;

    QList<AspectPeriod> periods;
    if (start.isValid() && end.isValid() && start <= end) {
        QList<Planet> movingAtStart;
        periods = AspectPeriodDuplicates::removeMirrored(scan(start, end, natal, definitions, movingAtStart),
                                                         typeTable != 1);
        refine(periods, start, end, natal, definitions);
        track.reset();
        if (start == end)
            describeMovingPoints(periods, start, movingAtStart, natal);
    }
    if (cancelled)
        return;
    report(beforeRows);
    const QMap<int, int> maxLinePosition = AspectPeriodRows::assign(periods);
    report(done);
    emit result(periods, maxLinePosition, requestNumber());
}

QList<AspectPeriod> CalculateAspectPeriodTable::scan(const QDateTime &start, const QDateTime &end,
                                                     const PersonalData &natal,
                                                     const AspectDescriptionCommon &definitions,
                                                     QList<Planet> &movingAtStart)
{
    const bool transitToNatal = typeTable == 1;
    QList<Planet> natalPoints;
    if (transitToNatal) {
        calculation->setPersonalData(natal);
        natalPoints = calculation->chartPoints(0.0, 0.0, false, false);
    }
    calculation->setPersonalData(local);

    const qint64 hours = 24 * start.daysTo(end);
    const AspectFinder finder(definitions, settings.majorAspects, settings.minorAspects);
    AspectScanPlan plan(finder, natalPoints, transitToNatal);
    AspectPeriodScan periods(!transitToNatal);
    track = std::make_unique<MovingPointTrack>(*calculation);
    QList<Planet> moving;
    QVector<bool> renewed;
    QVector<bool> onTrack;
    QList<Aspect> found;
    qint64 index = 0;
    for (QDateTime t = start; t <= end && !cancelled; t = t.addSecs(hour), ++index) {
        calculation->setDateTime(t);
        if (t == start) {
            moving = calculation->chartPoints(0.0, 0.0, false, true);
            movingAtStart = moving;
            renewed.fill(true, moving.size());
            onTrack.fill(false, moving.size());
        } else {
            // Only the points whose aspects may have changed since they were last computed.
            for (int i = 0; i < moving.size(); ++i)
                renewed[i] = plan.due(i, index);
        }
        // With no point renewed the aspects are those of the hour before.
        if (renewed.contains(true)) {
            if (t != start)
                renew(moving, renewed, onTrack, finder, natalPoints, transitToNatal);
            plan.update(index, moving, renewed);
            // Across two charts a point may aspect its namesake; among the moving points it may not.
            found = transitToNatal ? finder.find(natalPoints, moving, true) : finder.find(moving, moving, false);
        }
        periods.add(found, t);
        if (hours > 0)
            report(progress + scanShare / hours);
    }
    return periods.periods();
}

// The new positions of the points flagged in renewed, at the stored moment: from the track
// wherever every pair the position takes part in stands clear of the orb edges by more than the
// track can be off, so that the aspects found are those the library's positions give; from the
// library elsewhere. A point whose kept track position is too near an edge to a renewed point is
// renewed from the library too: new positions give the same aspects as kept ones.
void CalculateAspectPeriodTable::renew(QList<Planet> &moving, QVector<bool> &renewed, QVector<bool> &onTrack,
                                       const AspectFinder &finder, const QList<Planet> &natalPoints,
                                       bool transitToNatal)
{
    const double julianDayTT = calculation->storedTerrestrialTime();
    for (int i = 0; i < moving.size(); ++i) {
        if (!renewed.at(i))
            continue;
        Planet point;
        onTrack[i] = track->at(moving.at(i).id, julianDayTT, &point);
        moving[i] = onTrack.at(i) ? point : calculation->planet(moving.at(i).id, true);
    }
    const auto nearEdge = [&](int i) {
        if (transitToNatal) {
            return std::any_of(natalPoints.cbegin(), natalPoints.cend(), [&](const Planet &natal) {
                return finder.clearance(natal, moving.at(i), true) <= MovingPointTrack::tolerance;
            });
        }
        for (int j = 0; j < moving.size(); ++j) {
            if (j != i && (renewed.at(i) || renewed.at(j))
                && finder.clearance(moving.at(i), moving.at(j), false) <= MovingPointTrack::tolerance)
                return true;
        }
        return false;
    };
    // Each point leaves the track at most once, so this ends.
    for (bool changed = true; changed;) {
        changed = false;
        for (int i = 0; i < moving.size(); ++i) {
            if (!onTrack.at(i) || (transitToNatal && !renewed.at(i)) || !nearEdge(i))
                continue;
            moving[i] = calculation->planet(moving.at(i).id, true);
            onTrack[i] = false;
            renewed[i] = true;
            changed = true;
        }
    }
}

// The scan looked at every hour from start to end: an hour before a period's begin or after its
// end inside that range is an hour at which its aspect did not hold.
void CalculateAspectPeriodTable::refine(QList<AspectPeriod> &periods, const QDateTime &start, const QDateTime &end,
                                        const PersonalData &natal, const AspectDescriptionCommon &definitions)
{
    const bool transitToNatal = typeTable == 1;
    const int mode = transitToNatal ? 1 : 0;
    calculation->setUtc(start.offsetFromUtc() / 3600.0f);
    for (AspectPeriod &period : periods) {
        if (cancelled)
            return;
        PeriodBreaksSeen seen;
        seen.hourBeforeBegin = period.begin > start;
        seen.hourAfterEnd = period.end.addSecs(hour) <= end;
        period = calculation->aspectPeriods(period, step, !transitToNatal, true, natal, local, mode, definitions, seen,
                                            track.get());
        report(progress + refinementShare / periods.size());
    }
}

// For one moment: the house and the motion of each period's moving point id2. A transit to a
// natal chart passes through that chart's houses; among moving points a point stands in the
// houses of the local place and moment.
void CalculateAspectPeriodTable::describeMovingPoints(QList<AspectPeriod> &periods, const QDateTime &moment,
                                                      const QList<Planet> &moving, const PersonalData &natal)
{
    QList<double> cusps;
    if (typeTable == 1) {
        calculation->setPersonalData(natal);
        cusps = calculation->houseCusps(false);
    } else {
        calculation->setPersonalData(local);
        calculation->setDateTime(moment);
        cusps = calculation->houseCusps(true);
    }
    for (AspectPeriod &period : periods) {
        period.transitHouse = Calculation::houseOf(period.lon2, cusps);
        for (const Planet &point : moving) {
            if (point.id == period.id2)
                period.transitRetrograde = point.retrograde;
        }
    }
}
