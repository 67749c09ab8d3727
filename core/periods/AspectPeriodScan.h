#pragma once

#include "AspectPeriod.h"

#include <QDateTime>
#include <QList>
#include <QVector>

#include <vector>

// Turns the hours at which aspects begin and stop holding into periods: a period is a run of
// whole hours at which one aspect joins the same two points; an aspect that breaks off for an
// hour and returns starts a new period. Hours are counted from the search's first (hour 0).
//
// Aspects to the Ascendant or the Midheaven never make a period, nor, between moving points,
// the two nodes, which always stand opposite each other. A plain value of one search's thread.
class AspectPeriodScan
{
public:
    AspectPeriodScan(bool transitToTransit, const QDateTime &firstHour);

    // `aspect` holds from `hour` on. `order` is its place among the aspects a search of one
    // hour finds: of the periods beginning at one hour, the earlier in that order comes first.
    // Returns the handle that ends the period, -1 for an aspect that makes none.
    int begin(const Aspect &aspect, qint64 hour, qint64 order);
    // The period of `handle` held last at `hour`.
    void end(int handle, qint64 hour);

    // In the order the periods began, those of one hour in their search order; a period not
    // ended yet ends at lastHour. Begin and end carry the first hour's offset.
    QList<AspectPeriod> periods(qint64 lastHour) const;

private:
    bool makesPeriod(const Aspect &aspect) const;

    // Small, as a long range holds hundreds of thousands: the definition kept once.
    struct Run
    {
        qint64 order = 0;
        qint64 begin = 0;
        qint64 end = -1; // not ended yet
        float lon1 = 0.0f;
        float lon2 = 0.0f;
        qint16 id1 = 0;
        qint16 id2 = 0;
        qint16 definition = 0;
    };
    const bool transitToTransit;
    const QDateTime firstHour;
    // One per aspect (id, kind and colour class): a search has one definition for each.
    QVector<AspectDescription> definitions;
    std::vector<Run> runs;
};
