#include "TimeZone.h"

#include "FormatDateTime.h"
#include "Paths.h"

#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QTextStream>
#include <QTimeZone>

#include <algorithm>
#include <cmath>

namespace {

constexpr int extremeOffsetHours = 13;

// Parsing a zone's tzdata file is far dearer than a lookup: keep each zone once per thread.
const QTimeZone &zoneOf(const QString &id)
{
    thread_local QHash<QString, QTimeZone> zones;
    auto found = zones.constFind(id);
    if (found == zones.constEnd())
        found = zones.insert(id, QTimeZone(id.toUtf8()));
    return found.value();
}

// Offset in seconds of a civil moment. Qt's own civil-time conversion drops summer time before
// 1970, so the offset is found from UTC instants. A civil time that occurs twice takes the earlier
// instant, one skipped by a transition takes the offset in force before it (as tzdata's readers do).
int civilOffsetSeconds(const QTimeZone &zone, const QDate &date, const QTime &time)
{
    // No offset exceeds +14 h, so an instant 14 h before the civil time read as UTC lies before
    // any transition that could make this civil time skipped or doubled.
    const QDateTime civilAsUtc(date, time, Qt::UTC);
    const int before = zone.offsetFromUtc(civilAsUtc.addSecs(-14 * 3600 - 60));
    if (zone.offsetFromUtc(civilAsUtc.addSecs(-before)) == before)
        return before;
    const int after = zone.offsetFromUtc(civilAsUtc.addSecs(-before));
    if (zone.offsetFromUtc(civilAsUtc.addSecs(-after)) == after)
        return after;
    return before;
}

bool readExtremeOffset(const QString &id, float *hours)
{
    QFile file(resourceDir() + "timezones.csv");
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    QTextStream in(&file);
    bool found = false;
    while (!in.atEnd()) {
        const QStringList fields = in.readLine().remove('"').split(',');
        if (fields.size() >= 3 && fields.at(0) == id) {
            *hours = fields.at(2).toFloat();
            found = true; // the last row of an id wins
        }
    }
    return found;
}

} // namespace

float timeZoneOffset(const QString &id, const QDate &date, const QTime &time)
{
    if (id.isEmpty() || !date.isValid() || !time.isValid())
        return 0.0f;
    const QTimeZone &zone = zoneOf(id);
    if (!zone.isValid())
        return 0.0f;
    const float hours = civilOffsetSeconds(zone, date, time) / 3600.0f;
    if (std::fabs(hours) > extremeOffsetHours) {
        float listed = 0.0f;
        if (readExtremeOffset(id, &listed))
            return listed;
    }
    return hours;
}

QString utcText(float offset)
{
    const QString number = QString::number(offset, 'g', 6);
    return offset > 0 ? QStringLiteral("UTC +") + number : QStringLiteral("UTC ") + number;
}

int localUtcHours()
{
    const QDateTime now = QDateTime::currentDateTime();
    const QDateTime shifted(now.date(), now.time(), Qt::UTC);
    return static_cast<int>(now.secsTo(shifted) / 3600);
}

TimeZone::TimeZone(QObject *parent)
    : QObject(parent), fractions{0.0f, 0.25f, 0.5f, 0.75f}
{
}

QStringList TimeZone::timeZoneList() const
{
    QStringList list;
    for (int hours = -12; hours <= -1; ++hours)
        list << QStringLiteral("UTC %1").arg(hours);
    list << QStringLiteral("UTC -0");
    for (int hours = 0; hours <= 12; ++hours)
        list << QStringLiteral("UTC +%1").arg(hours);
    return list;
}

QStringList TimeZone::timeZoneExtraList() const
{
    QStringList list;
    for (float fraction : fractions)
        list << QString::number(fraction, 'g', 6);
    return list;
}

QList<int> TimeZone::timeZoneToIndex(float timeZone) const
{
    // An offset that is no number or wider than any zone's is no offset: the boxes show nothing.
    if (!std::isfinite(timeZone) || std::fabs(timeZone) > 14.0f)
        return {-1, -1};
    double whole = 0.0;
    const double fraction = std::modf(static_cast<double>(timeZone), &whole);
    // West of Greenwich the whole hours -12 .. -0 take the indexes 0 .. 12, so an offset between
    // -1 and 0 keeps its sign; east, +0 .. +12 follow from 13.
    const int hourIndex = static_cast<int>(whole) + (timeZone < 0.0f ? westZeroIndex : westZeroIndex + 1);
    const int fractionIndex = std::max(0, static_cast<int>(fractions.indexOf(static_cast<float>(std::fabs(fraction)))));
    return {hourIndex, fractionIndex};
}

float TimeZone::indexToTimeZone(int index, int indexExtra) const
{
    index = std::clamp(index, 0, 2 * westZeroIndex + 1);
    const float fraction = fractions.at(std::clamp(indexExtra, 0, static_cast<int>(fractions.size()) - 1));
    if (index <= westZeroIndex)
        return static_cast<float>(index - westZeroIndex) - fraction;
    return static_cast<float>(index - westZeroIndex - 1) + fraction;
}

float TimeZone::timeZoneToUtc(QString timeZone, QString dateStr, QString timeStr) const
{
    return timeZoneOffset(timeZone, parseDate(dateStr), parseTime(timeStr));
}

float TimeZone::timeZoneToUtc(QString timeZone) const
{
    return timeZoneOffset(timeZone, QDate::currentDate(), QTime::currentTime());
}
