#include "AspectPeriodRows.h"

#include <QVector>

#include <algorithm>

namespace {

struct Span
{
    qint64 begin;
    qint64 end;
    int *line;
};

// j collides with i (both on the same row).
bool collides(const Span &i, const Span &j)
{
    return (j.begin >= i.begin && j.begin < i.end) || (j.end > i.begin && j.end <= i.end);
}

// Passes over one band until none moves a period. Bands never meet, so settling each on its
// own gives the rows that passes over the whole list would.
void settle(QVector<Span> &band)
{
    bool moved = true;
    while (moved) {
        moved = false;
        for (Span &i : band) {
            for (const Span &j : qAsConst(band)) {
                if (&i != &j && *i.line == *j.line && collides(i, j)) {
                    ++*i.line;
                    moved = true;
                }
            }
        }
    }
}

} // namespace

namespace AspectPeriodRows {

QMap<int, int> assign(QList<AspectPeriod> &periods)
{
    QMap<int, QVector<Span>> bands;
    for (AspectPeriod &period : periods)
        bands[period.id1].append({period.begin.toMSecsSinceEpoch(), period.end.toMSecsSinceEpoch(),
                                  &period.linePosition});
    for (QVector<Span> &band : bands)
        settle(band);

    QMap<int, int> rows;
    for (const AspectPeriod &period : qAsConst(periods))
        rows[period.id1] = std::max(rows.value(period.id1), period.linePosition + 1);
    return rows;
}

} // namespace AspectPeriodRows
