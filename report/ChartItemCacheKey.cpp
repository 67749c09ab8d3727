/*
 * Serialises the inputs of a calculation one after another into a byte array. The values carry no
 * tags, so callers must add them in the same order for keys to match, and the fixed stream version
 * keeps their byte form constant.
 */
#include "ChartItemCacheKey.h"

#include "AstroSettings.h"
#include "PersonalData.h"
#include "StreamVersion.h"

#include <QDate>
#include <QDateTime>

ChartItemCacheKey::ChartItemCacheKey(int kind)
    : stream(&key, QIODevice::WriteOnly)
{
    stream.setVersion(recordStreamVersion);
    stream << qint32(kind);
}

ChartItemCacheKey &ChartItemCacheKey::add(const PersonalData &record)
{
    record.writeToStream(stream);
    // The zone rule choice is not part of the stored record but changes the moment.
    stream << record.autoDst;
    return *this;
}

ChartItemCacheKey &ChartItemCacheKey::add(const AstroSettings &settings)
{
    settings.writeToStream(stream);
    return *this;
}

ChartItemCacheKey &ChartItemCacheKey::add(const QDate &date)
{
    stream << date;
    return *this;
}

ChartItemCacheKey &ChartItemCacheKey::add(const QDateTime &moment)
{
    // The offset in seconds goes in as a number of its own: noon at +1 hour adds 3600, at +2 hours
    // 7200.
    stream << moment << qint32(moment.isValid() ? moment.offsetFromUtc() : 0);
    return *this;
}

ChartItemCacheKey &ChartItemCacheKey::add(int value)
{
    stream << qint32(value);
    return *this;
}

ChartItemCacheKey &ChartItemCacheKey::add(double value)
{
    stream << value;
    return *this;
}
