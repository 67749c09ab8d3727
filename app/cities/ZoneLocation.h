#pragma once

#include <QString>

#include <optional>

class QIODevice;

// Where tzdata places a zone: the coordinates of its principal location in the zone tables
// (zone1970.tab, else zone.tab) of the system's zoneinfo folder (TZDIR when set). Gives a new user's
// present place a position in zones whose name is no city of the database ("Australia/Lord_Howe",
// "Antarctica/Troll"). The tables are a few kilobytes; one larger than maximumBytes, or a line whose
// coordinates do not read, gives no location. Plain functions; any thread.
namespace ZoneLocation {

struct Location
{
    double latitude = 0;  // degrees, north positive
    double longitude = 0; // degrees, east positive
};

constexpr qint64 maximumBytes = 256 * 1024;

// The location of zoneId in the system's tables: zone1970.tab first, zone.tab for an id it lacks
// (an older id kept as a link) or when it cannot be read.
std::optional<Location> find(const QString &zoneId);
// The location of zoneId in one table; none when the table is larger than maximumBytes.
std::optional<Location> findInTable(QIODevice &table, const QString &zoneId);
// ISO 6709 coordinates as the tables write them: ±DDMM±DDDMM or ±DDMMSS±DDDMMSS.
std::optional<Location> parseCoordinates(const QString &text);

}
