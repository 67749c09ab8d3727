#pragma once

#include "Planet.h"

#include <QList>
#include <QVector>

class AspectFinder;

// Which moving points an hour-by-hour aspect search has to compute anew at the next hour. Each
// pair of points stays clear of every edge of every enabled orb by some degrees; at the fastest
// the two can move apart, no aspect between them can begin or end for so many hours. A point
// whose pairs all stay clear keeps its last position: the search then finds exactly the aspects
// it would have found with a new one, only their longitudes are those of an earlier hour, and
// an aspect that goes on from the hour before carries none of them anywhere.
//
// With fixed points (a natal chart) the pairs are each fixed point with each moving point;
// without, every two moving points. A plain value of one search's thread.
class AspectScanPlan
{
public:
    AspectScanPlan(const AspectFinder &finder, const QList<Planet> &fixed, bool transitToNatal);

    // The moving points at hour `hour` of the search (0 the first), of which those flagged in
    // renewed were computed at that hour; at the first hour all of them must be. The list
    // keeps its points and their order for the whole search.
    void update(qint64 hour, const QList<Planet> &moving, const QVector<bool> &renewed);
    // Whether moving point `index` needs a new position at `hour`.
    bool due(int index, qint64 hour) const { return hour > lastClearHour.at(index); }

private:
    // The last hour, from `hour` on, through which a pair clear by `clearance` degrees keeps its
    // aspects, both points moving at most `degreesPerDay` apart.
    static qint64 clearThrough(qint64 hour, double clearance, double degreesPerDay);

    const AspectFinder &finder;
    const QList<Planet> fixed;
    const bool transitToNatal;
    QVector<qint64> lastClearHour; // by moving point
    QVector<qint64> pairClearHour; // among moving points: by i * count + j, i < j
};
