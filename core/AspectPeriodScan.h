#pragma once

#include "AspectPeriod.h"

#include <QDateTime>
#include <QList>

#include <utility>
#include <vector>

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
    // The periods the previous hour extended or began, as (aspect, period index) sorted by
    // aspect: the only ones the next hour can extend. Two lists swapped each hour, so that an
    // hour allocates nothing.
    std::vector<std::pair<quint64, int>> m_open;
    std::vector<std::pair<quint64, int>> m_nowOpen;
    QDateTime m_last;
};
