#include "CalculateReturnDatePlanets.h"

#include "Calculation.h"
#include "CivilTime.h"

CalculateReturnDatePlanets::CalculateReturnDatePlanets(QObject *parent)
    : CalculateCommon(false, parent)
{
}

void CalculateReturnDatePlanets::setRequest(int planetId, const QDateTime &target, const QDateTime &explicitDate)
{
    applyInput([this, planetId, target, explicitDate] {
        this->planetId = planetId;
        this->target = target;
        this->explicitDate = explicitDate;
    });
}

void CalculateReturnDatePlanets::calculate()
{
    calculation->setPersonalData(personal);
    // The search hands out UTC; each moment takes the present place's offset of its own date below.
    calculation->setUtc(0.0f);
    keepCacheOnlyFor(personal.dateTime());

    Returns returns;
    if (explicitDate.isValid()) {
        returns = around(explicitDate);
        explicitDate = QDateTime();
    } else {
        returns = stepTo(target);
    }
    // Each return at the offset the present place has at that moment (summer time or not).
    emit result(CivilTime::localTime(local, returns.previous), CivilTime::localTime(local, returns.current),
                CivilTime::localTime(local, returns.next), requestNumber());
}

CalculateReturnDatePlanets::Returns CalculateReturnDatePlanets::stepTo(const QDateTime &moment)
{
    int i = moment.isValid() ? cache.indexOf(moment) : -1;
    if (i < 0) {
        const QList<QDateTime> first = calculation->returnDates(QDateTime(), planetId);
        // The birth moment and two returns, or nothing to show.
        if (first.size() < 3) {
            cache.clear();
            return {};
        }
        setCache(first);
        i = cache.size() - 2;
    } else if (i == cache.size() - 1) {
        // Searched for the birth longitude itself, from the second after the last return (the
        // whole second nearest to that pass): measured from the last return instead, each step
        // would carry that return's rounding over to the next, and the drift adds up.
        const QDateTime next = calculation->nextReturn(cache.first(), cache.last().addSecs(1), planetId);
        if (next.isValid() && next > cache.last() && next.date().year() < lastYear)
            cache.append(next);
    }

    Returns returns;
    returns.previous = i > 0 ? cache.at(i - 1) : QDateTime();
    returns.current = cache.at(i);
    returns.next = i + 1 < cache.size() ? cache.at(i + 1) : QDateTime();
    return returns;
}

CalculateReturnDatePlanets::Returns CalculateReturnDatePlanets::around(const QDateTime &date)
{
    const QList<QDateTime> moments = calculation->returnDatesInRange(QDateTime(), date, planetId);
    const int n = moments.size();
    if (n < 2 || !moments.first().isValid()) {
        cache.clear();
        return {};
    }
    setCache(moments);
    if (n == 2)
        return {QDateTime(), cache.at(0), cache.at(1)};
    return {cache.at(n - 3), cache.at(n - 2), cache.at(n - 1)};
}

void CalculateReturnDatePlanets::keepCacheOnlyFor(const QDateTime &birth)
{
    // The birth moment fixes the longitude searched for; the present place and the date shown
    // change only how the moments read, so they keep the returns found.
    if (cachePlanet == planetId && cacheBirth == birth)
        return;
    cache.clear();
    cachePlanet = planetId;
    cacheBirth = birth;
}

void CalculateReturnDatePlanets::setCache(const QList<QDateTime> &moments)
{
    cache.clear();
    for (const QDateTime &moment : moments)
        cache.append(moment.toUTC());
}
