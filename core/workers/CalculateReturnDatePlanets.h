#pragma once

#include "CalculateCommon.h"

#include <QDateTime>
#include <QList>

// The planetary-return navigator's worker: the previous, current and next return of one body
// (ids 0-9) to its birth longitude. It stays on its thread between requests and keeps the returns
// found so far, so stepping through them searches at most one new return per step; its owner
// ends it with ThreadCreate::quitThread. The returns found are kept for one body and birth moment
// whatever the present place. Moments come out at the present place's offset of their own date
// (summer time or not), the birth moment included, so each reads as civil time where the chart is
// shown.
class CalculateReturnDatePlanets : public CalculateCommon
{
    Q_OBJECT
public:
    // Returns from this year on are never offered.
    static constexpr int lastYear = 3000;

    explicit CalculateReturnDatePlanets(QObject *parent = nullptr);

    // What the next start computes: with a valid explicitDate, the returns around it (the current
    // one being the first after it); otherwise the step to target, a moment of an earlier result
    // (an invalid or unknown target starts again at the birth moment). Queued like every input.
    void setRequest(int planetId, const QDateTime &target, const QDateTime &explicitDate);

signals:
    // Invalid moments where there is none: before the birth, after the last return before the
    // year 3000, or for all three when the search failed.
    void result(QDateTime prevDate, QDateTime currentDate, QDateTime nextDate, quint64 request);

protected:
    void calculate() override;

private:
    struct Returns
    {
        QDateTime previous;
        QDateTime current;
        QDateTime next;
    };

    Returns stepTo(const QDateTime &moment);
    Returns around(const QDateTime &date);
    // Empties the cache unless it holds returns of this planet for this birth moment.
    void keepCacheOnlyFor(const QDateTime &birth);
    // The moments, in UTC, become the cache.
    void setCache(const QList<QDateTime> &moments);

    int planetId = 0;
    QDateTime target;
    QDateTime explicitDate;

    // Ascending: the birth moment, then every return found so far, none skipped.
    QList<QDateTime> cache;
    int cachePlanet = -1;
    QDateTime cacheBirth;
};
