#pragma once

#include <QString>
#include <QVector>

#include <optional>

class QIODevice;

// The shipped zone table ("timezones.csv", made by tools/make_timezones_csv.py): one row per zone
// id of tzdata, "id,UTC text,hours". Read as any file is: a row without an id is skipped, and an
// hours field that is missing, no number or beyond 14 hours (no zone lies further from UTC) is no
// offset. Stateless apart from the shipped table, which is read once per process; any thread.
struct ZoneTableRow
{
    QString id;
    std::optional<float> hours;
};

namespace ZoneTable {
// The rows of a table, in its order.
QVector<ZoneTableRow> read(QIODevice &device);
// The shipped table in the program's data folder; no row when it cannot be read.
const QVector<ZoneTableRow> &shipped();
}
