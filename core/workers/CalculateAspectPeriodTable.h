#pragma once

#include "AspectPeriod.h"
#include "CalculateCommon.h"
#include "Planet.h"

#include <QDateTime>
#include <QList>
#include <QMap>

#include <atomic>
#include <memory>

class AspectDescriptionCommon;
class MovingPointTrack;

// Every aspect that holds during a range, with the moments it begins and ends: among the
// moving points themselves (transit to transit) or from the moving points to the points of a
// natal chart (transit to natal). Each period gets a row in the band of its first point, so
// that overlapping periods of one point never share a row.
//
// The range is stepped at one fixed offset (the start's, or the local record's for wall-clock
// edges), hour by hour; each period found is then widened to the first and last moment its
// aspect holds. Its moments carry that offset. The moving points are read off a track of the
// run (MovingPointTrack) wherever it decides the aspects for certain, and off the library near
// the edges of an orb: the periods are those the library's own positions give.
// Created on the GUI thread and run on a thread of its own (see CalculateCommon).
class CalculateAspectPeriodTable : public CalculateCommon
{
    Q_OBJECT
public:
    explicit CalculateAspectPeriodTable(QObject *parent = nullptr);
    ~CalculateAspectPeriodTable() override;

    // The range from dateStart to dateEnd (both included; the same moment asks for that one
    // moment), the precision of begin and end in minutes (a step of 1, 5, 15, 30, 60, 720,
    // 1440, 14400 or 144000; another value is taken as the next finer of them), the table type
    // (1 transit to natal, any other transit to transit) and whose natal chart (0 the person's,
    // any other the partner's).
    void setParameters(const QDateTime &dateStart, const QDateTime &dateEnd, int step, int typeTable,
                       int typeData);
    // Whether the result's begins and ends read as the local record's clock at their own instants
    // (CivilTime::ownOffsets) rather than at the one offset of the steps; read so here, on the
    // worker, as decades of periods take a second and more to read.
    void setOwnOffsets(bool own);
    // From any thread: a newer request has made this worker's result useless. A run in progress
    // ends within an hour of its range or one period of its refinement and sends no result; a
    // run not yet begun ends at once. The thread then ends as after any run.
    void cancel();

signals:
    // Percent done; the last two of a run are 99.9 and 100.0, then the result follows.
    void currentProcces(float percent);
    // The periods in the order they were found (their moments at the offset of the steps unless
    // setOwnOffsets asked otherwise), and the rows each point's band needs (only
    // point ids that own a period). In a transit-to-natal table id1 is the natal point. For one
    // moment every period also carries the house and the motion of its moving point id2.
    void result(QList<AspectPeriod> periods, QMap<int, int> maxLinePosition, quint64 request);

protected:
    void calculate() override;

private:
    QList<AspectPeriod> scan(const QDateTime &start, const QDateTime &end, const PersonalData &natal,
                             const AspectDescriptionCommon &definitions, QList<Planet> &movingAtStart);
    void refine(QList<AspectPeriod> &periods, const QDateTime &start, const QDateTime &end, const PersonalData &natal,
                const AspectDescriptionCommon &definitions);
    void describeMovingPoints(QList<AspectPeriod> &periods, const QDateTime &moment,
                              const QList<Planet> &moving, const PersonalData &natal);
    void report(float percent);

    QDateTime dateStart;
    QDateTime dateEnd;
    int step = 1;
    int typeTable = 1;
    int typeData = 0;
    bool ownOffsets = false;
    // The moving points' longitudes over the range, for the scan and the refinement of one run.
    std::unique_ptr<MovingPointTrack> track;
    std::atomic<bool> cancelled{false};
    float progress = 0.0f;
    float shownProgress = 0.0f; // the last percent sent
};
