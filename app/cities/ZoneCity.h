#pragma once

#include "CityData.h"

#include <QString>

#include <optional>

class CityDatabase;

// The city a time-zone id is named after, found in the city database: "Europe/Berlin" gives
// Berlin, "America/Argentina/Buenos_Aires" Buenos Aires. Gives a new user's present place a
// sensible start instead of 0°N 0°W. Plain functions; GUI thread (the database is not shared).
namespace ZoneCity {

// The computer's own zone id: TZ when it is set (a leading ":" and a folder up to "zoneinfo/"
// dropped), else the system's; empty when neither names one.
QString computerZoneId();

// The first city of the database (the most populous) whose own zone is the id and whose name is
// the id's last part, compared by letters and digits alone (case, accents, blanks, underscores,
// dots and apostrophes left aside); without such a name, the first city of that zone whose name
// begins with it. None for ids that name no city ("UTC", "Etc/GMT+3").
std::optional<CityData> find(const QString &zoneId, CityDatabase &cities);

}
