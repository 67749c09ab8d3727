/*
 * Parses comma-separated text into zone ids with optional hour offsets, and keeps the shipped
 * file's rows after the first request.
 */
#include "ZoneTable.h"

#include "Paths.h"

#include <QFile>
#include <QTextStream>

#include <cmath>

namespace {
constexpr float offsetLimitHours = 14.0f;

QVector<ZoneTableRow> readShipped()
{
    QFile file(resourceDir() + QStringLiteral("timezones.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return ZoneTable::read(file);
}
} // namespace

QVector<ZoneTableRow> ZoneTable::read(QIODevice &device)
{
    QVector<ZoneTableRow> rows;
    QTextStream in(&device);
    while (!in.atEnd()) {
        // A blank line still splits into one empty field, so at(0) is valid.
        const QStringList fields = in.readLine().remove(QLatin1Char('"')).split(QLatin1Char(','));
        ZoneTableRow row;
        row.id = fields.at(0).trimmed();
        if (row.id.isEmpty())
            continue;
        bool isNumber = false;
        // A short row such as "X,UTC" yields an empty text here, which fails to parse, leaving
        // hours unset.
        const float hours = fields.value(2).trimmed().toFloat(&isNumber);
        if (isNumber && std::isfinite(hours) && std::fabs(hours) <= offsetLimitHours)
            row.hours = hours;
        rows.append(row);
    }
    return rows;
}

const QVector<ZoneTableRow> &ZoneTable::shipped()
{
    // Concurrent first calls initialise this once; a failed open stays an empty table until exit.
    static const QVector<ZoneTableRow> rows = readShipped();
    return rows;
}
