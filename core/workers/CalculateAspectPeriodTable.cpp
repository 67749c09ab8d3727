#include "CalculateAspectPeriodTable.h"

#include "AspectDescriptionCommon.h"
#include "AspectFinder.h"
#include "AspectHourScan.h"
#include "AspectPeriodDuplicates.h"
#include "AspectPeriodRows.h"
#include "AspectPeriodScan.h"
#include "Calculation.h"
#include "CivilTime.h"
#include "HourlyLongitudes.h"
#include "MovingPointTrack.h"

#include <algorithm>

namespace {

constexpr qint64 secondsPerHour = 3600;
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

void CalculateAspectPeriodTable::setOwnOffsets(bool own)
{
    applyInput([=] { ownOffsets = own; });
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
    const int offset = wallClock ? CivilTime::offsetSeconds(local.utcOffset()) : dateStart.offsetFromUtc();
    const auto inFrame = [&](const QDateTime &edge) {
        return wallClock || !edge.isValid() ? CivilTime::atOffset(edge, offset) : edge.toOffsetFromUtc(offset);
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
    if (ownOffsets)
        CivilTime::ownOffsets(periods, local);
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
    calculation->setDateTime(start);
    movingAtStart = calculation->chartPoints(0.0, 0.0, false, true);

    const qint64 lastHour = start.secsTo(end) / secondsPerHour;
    const AspectFinder finder(definitions, settings.majorAspects, settings.minorAspects);
    AspectHourScan hours(finder, natalPoints, movingAtStart);
    AspectPeriodScan periods(!transitToNatal, start);
    QList<int> movingIds;
    for (const Planet &point : qAsConst(movingAtStart))
        movingIds << point.id;
    track = std::make_unique<MovingPointTrack>(*calculation, movingIds);

    HourlyLongitudes longitudes(*calculation, *track, start, movingAtStart);
    const auto longitude = [&longitudes](int index, qint64 at, bool exactWanted, bool *exact) {
        return longitudes.at(index, at, exactWanted, exact);
    };
    // The bar moves on hour by hour, the hours no pair was due at included.
    const qint64 dayHours = 24 * start.daysTo(end);
    for (qint64 at = 0; at <= lastHour && !cancelled;) {
        const qint64 next = hours.look(at, longitude, periods);
        for (; at < next && at <= lastHour; ++at) {
            if (dayHours > 0)
                report(progress + scanShare / dayHours);
        }
    }
    return periods.periods(lastHour);
}

// The scan looked at every hour from start to end: an hour before a period's begin or after its
// end inside that range is an hour at which its aspect did not hold.
void CalculateAspectPeriodTable::refine(QList<AspectPeriod> &periods, const QDateTime &start, const QDateTime &end,
                                        const PersonalData &natal, const AspectDescriptionCommon &definitions)
{
    const bool transitToNatal = typeTable == 1;
    const PeriodPairs pairs = transitToNatal ? PeriodPairs::TransitToNatal : PeriodPairs::MovingPoints;
    calculation->setUtc(start.offsetFromUtc() / 3600.0f);
    const AspectFinder finder(definitions, settings.majorAspects, settings.minorAspects);
    PeriodSearchAids aids;
    aids.track = track.get();
    aids.finder = &finder;
    if (transitToNatal) {
        calculation->setPersonalData(natal);
        const QList<Planet> natalPoints = calculation->chartPoints(0.0, 0.0, false, false);
        for (const Planet &point : natalPoints)
            aids.firstAtOwnMoment.insert(point.id, point);
        calculation->setPersonalData(local);
    }
    for (AspectPeriod &period : periods) {
        if (cancelled)
            return;
        PeriodBreaksSeen seen;
        seen.hourBeforeBegin = period.begin > start;
        seen.hourAfterEnd = period.end.addSecs(secondsPerHour) <= end;
        period = calculation->aspectPeriods(period, step, !transitToNatal, true, natal, local, pairs, definitions, seen,
                                            aids);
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
