#include "TimeZone.h"

#include "FormatDateTime.h"
#include "TzdataZone.h"
#include "ZoneTable.h"

#include <QDateTime>
#include <QHash>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

constexpr int extremeOffsetSeconds = 13 * 3600;

// The shipped table's offsets: id -> hours (the last row of an id wins). Rows that hold no offset
// are left out.
QHash<QString, float> readExtremeOffsets()
{
    QHash<QString, float> table;
    for (const ZoneTableRow &row : ZoneTable::shipped()) {
        if (row.hours)
            table.insert(row.id, *row.hours);
        else
            table.remove(row.id);
    }
    return table;
}

const QHash<QString, float> &extremeOffsets()
{
    static const QHash<QString, float> table = readExtremeOffsets();
    return table;
}

} // namespace

namespace {

// tzdata's offset, or the shipped table's where tzdata gives one beyond ±13 hours.
int listedOffsetSeconds(const QString &id, const std::optional<int> &seconds)
{
    if (!seconds)
        return 0;
    if (std::abs(*seconds) > extremeOffsetSeconds) {
        const auto listed = extremeOffsets().constFind(id);
        if (listed != extremeOffsets().constEnd())
            return offsetHoursToSeconds(listed.value());
    }
    return *seconds;
}

} // namespace

int timeZoneOffsetSeconds(const QString &id, const QDate &date, const QTime &time)
{
    return listedOffsetSeconds(id, TzdataZone::civilOffsetSeconds(id, date, time));
}

int timeZoneOffsetSecondsAt(const QString &id, const QDateTime &instant)
{
    return listedOffsetSeconds(id, TzdataZone::instantOffsetSeconds(id, instant));
}

float timeZoneOffset(const QString &id, const QDate &date, const QTime &time)
{
    return static_cast<float>(timeZoneOffsetSeconds(id, date, time) / 3600.0);
}

int offsetHoursToSeconds(float hours)
{
    constexpr double dayHours = 24.0;
    if (!std::isfinite(hours) || std::fabs(hours) >= dayHours)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(hours) * 3600.0));
}

QString utcText(float offset)
{
    const QString number = QString::number(offset, 'g', 6);
    return offset > 0 ? QStringLiteral("UTC +") + number : QStringLiteral("UTC ") + number;
}

QString offsetText(int seconds)
{
    const int size = std::abs(seconds);
    const QString sign = seconds < 0 ? QStringLiteral("-") : QStringLiteral("+");
    QString text = sign + QStringLiteral("%1:%2").arg(size / 3600).arg(size / 60 % 60, 2, 10, QLatin1Char('0'));
    if (size % 60 != 0)
        text += QStringLiteral(":%1").arg(size % 60, 2, 10, QLatin1Char('0'));
    return text;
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
    const int fractionIndex = static_cast<int>(fractions.indexOf(static_cast<float>(std::fabs(fraction))));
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
    // The zone's offset now: the present instant, not the computer's wall clock read as the
    // zone's own (which is hours off wherever the two zones differ, around the zone's change).
    return static_cast<float>(timeZoneOffsetSecondsAt(timeZone, QDateTime::currentDateTimeUtc()) / 3600.0);
}

QString TimeZone::utcOffsetText(double hours) const
{
    return QStringLiteral("UTC ") + offsetText(offsetHoursToSeconds(static_cast<float>(hours)));
}

QString TimeZone::civilTimeNote(QString timeZone, QString dateStr, QString timeStr) const
{
    const QDate date = parseDate(dateStr);
    const QTime time = parseTime(timeStr);
    const std::optional<TzdataZone::CivilReading> reading = TzdataZone::civilReading(timeZone, date, time);
    if (!reading || reading->kind == TzdataZone::CivilReading::Kind::Once)
        return QString();
    const auto clockText = [](const QTime &clock) {
        return clock.toString(clock.second() != 0 ? QStringLiteral("hh:mm:ss") : QStringLiteral("hh:mm"));
    };
    const QString typed = clockText(time);
    const QString before = QStringLiteral("UTC ") + offsetText(reading->offsetBefore);
    const QString after = QStringLiteral("UTC ") + offsetText(reading->offsetAfter);
    if (reading->kind == TzdataZone::CivilReading::Kind::Skipped) {
        // The same instant as the clocks showed it after the change; its seconds are its own,
        // as a change of local mean time moves the clocks by seconds.
        const QString shown = clockText(time.addSecs(reading->offsetAfter - reading->offsetBefore));
        return tr("%1 did not occur on this day: the clocks were changed. Taken as %1 at %2, the offset before "
                  "the change (%3 at %4).").arg(typed, before, shown, after);
    }
    return tr("%1 occurred twice on this day: the clocks were turned back. Taken as the first, at %2 (the "
              "second was at %3).").arg(typed, before, after);
}
