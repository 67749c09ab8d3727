#pragma once

#include <QDate>
#include <QString>

// A date as report data fields show it, "Mar 7 1985": English month abbreviation, day and
// year without leading zeros. An invalid date gives an empty text.
QString reportDateText(const QDate &date);
