#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>

#include <optional>

// The zones of the system's tzdata (/usr/share/zoneinfo, or the folder named by TZDIR), read
// through CCTZ: local mean time before a zone's first transition, the zone's closing rule after
// its last recorded one, seconds kept. An id is a zone only when tzdata.zi lists it as a zone or a
// link; a POSIX rule string, a path, "localtime" or an empty text is no zone.
// Safe on any thread: the list of ids is read once per process, and each thread keeps the zones
// it has used.
namespace TzdataZone {

// The folder CCTZ reads its zones from, with tzdata's other files.
QString zoneFolder();

bool isKnown(const QString &id);

// Offset from UTC in seconds of a civil date and time in zone id. A civil time that occurs twice
// takes the earlier instant; one skipped by a change takes the offset in force before the change.
// No value for no zone or an invalid date or time.
std::optional<int> civilOffsetSeconds(const QString &id, const QDate &date, const QTime &time);

// How a civil date and time reads in a zone. A change of clocks forward skips the civil times it
// passes over; a change back repeats them. Both offsets are those around the change: before (the
// one civilOffsetSeconds takes) and after. For a time that reads once both are its offset.
struct CivilReading
{
    enum class Kind { Once, Skipped, Repeated };
    Kind kind = Kind::Once;
    int offsetBefore = 0;
    int offsetAfter = 0;
};
// No value for no zone or an invalid date or time.
std::optional<CivilReading> civilReading(const QString &id, const QDate &date, const QTime &time);

// Offset from UTC in seconds of zone id at an instant.
std::optional<int> instantOffsetSeconds(const QString &id, const QDateTime &instant);

} // namespace TzdataZone
