#pragma once

#include "AspectPeriod.h"

#include <QDateTime>
#include <QHash>
#include <QList>

// Turns the aspects found at consecutive whole hours into periods: an aspect that held an
// hour earlier extends its period, any other starts a new one. So a period is a run of hours
// at which one aspect joins the same two points; an aspect that breaks off for an hour and
// returns starts a new period.
//
// Aspects to the Ascendant or the Midheaven never make a period, nor, between moving points,
// the two nodes, which always stand opposite each other.
class AspectPeriodScan
{
public:
    explicit AspectPeriodScan(bool transitToTransit);

    // The aspects holding at t, in the order the search found them.
    void add(const QList<Aspect> &aspects, const QDateTime &t);

    // In the order the periods began; begin and end are the first and last hour found.
    const QList<AspectPeriod> &periods() const { return m_periods; }

private:
    bool makesPeriod(const Aspect &aspect) const;

    const bool m_transitToTransit;
    QList<AspectPeriod> m_periods;
    // The periods the previous hour extended or began, by aspect: the only ones the next hour
    // can extend.
    QHash<quint64, int> m_open;
    QDateTime m_last;
};
