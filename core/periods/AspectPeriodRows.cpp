#include "AspectPeriodRows.h"

#include <QVector>

#include <algorithm>
#include <functional>
#include <queue>
#include <utility>
#include <vector>

namespace {

struct Span
{
    qint64 begin;
    qint64 end;
    int index; // in the period list
};

// The rows of one band, in one sweep over the begin times: the rows in use wait in a heap by
// the end of their period, the rows given back in a heap of free row numbers.
int settle(QVector<Span> &band, QList<AspectPeriod> &periods)
{
    std::stable_sort(band.begin(), band.end(), [](const Span &a, const Span &b) {
        return a.begin != b.begin ? a.begin < b.begin : a.end < b.end;
    });
    using Busy = std::pair<qint64, int>; // end of the period on the row, row
    std::priority_queue<Busy, std::vector<Busy>, std::greater<Busy>> busy;
    std::priority_queue<int, std::vector<int>, std::greater<int>> freeRows;
    int rows = 0;
    for (const Span &span : qAsConst(band)) {
        while (!busy.empty() && busy.top().first <= span.begin) {
            freeRows.push(busy.top().second);
            busy.pop();
        }
        int row = rows;
        if (freeRows.empty()) {
            ++rows;
        } else {
            row = freeRows.top();
            freeRows.pop();
        }
        periods[span.index].linePosition = row;
        busy.push({span.end, row});
    }
    return rows;
}

} // namespace

namespace AspectPeriodRows {

QMap<int, int> assign(QList<AspectPeriod> &periods)
{
    QMap<int, QVector<Span>> bands;
    for (int i = 0; i < periods.size(); ++i) {
        const AspectPeriod &period = periods.at(i);
        bands[period.id1].append({period.begin.toMSecsSinceEpoch(), period.end.toMSecsSinceEpoch(), i});
    }
    QMap<int, int> rows;
    for (auto band = bands.begin(); band != bands.end(); ++band)
        rows.insert(band.key(), settle(band.value(), periods));
    return rows;
}

} // namespace AspectPeriodRows
