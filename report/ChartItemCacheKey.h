#pragma once

#include <QByteArray>
#include <QDataStream>

class QDate;
class QDateTime;
struct AstroSettings;
struct PersonalData;

// The key under which a chart item's finished result is cached in its report's data source: the
// item's kind followed by every input of its calculation, written in the order given. Two items
// get the same key only when they would compute the same result.
// Built on the stack where a key is needed; not copyable.
class ChartItemCacheKey
{
public:
    explicit ChartItemCacheKey(int kind);

    ChartItemCacheKey &add(const PersonalData &record);
    ChartItemCacheKey &add(const AstroSettings &settings);
    ChartItemCacheKey &add(const QDate &date);
    // The moment with its offset or zone: the same civil time at another offset is another key.
    ChartItemCacheKey &add(const QDateTime &moment);
    ChartItemCacheKey &add(int value);
    ChartItemCacheKey &add(double value);

    QByteArray bytes() const { return key; }

private:
    QByteArray key;
    QDataStream stream;
};
