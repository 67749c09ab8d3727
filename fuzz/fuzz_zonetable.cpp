// The zone table ("timezones.csv") and zone id texts on any bytes. The input is split at record
// separators (0x1e) into a table, read as the shipped one is, a zone id text and a day (its first
// eight bytes as a Julian day); the table's first ids and the text are asked for their offsets on
// that day as forms, files and the zone picker ask.
#include "FuzzHome.h"
#include "TimeZone.h"
#include "TzdataZone.h"
#include "ZoneTable.h"

#include <QBuffer>
#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
void askOffsets(const QString &id, const QDate &day)
{
    TzdataZone::isKnown(id);
    for (const QTime &time : {QTime(0, 0), QTime(2, 30), QTime(23, 59, 59)})
        utcText(timeZoneOffset(id, day, time));
    TzdataZone::instantOffsetSeconds(id, QDateTime(day, QTime(12, 0), Qt::UTC));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    FuzzHome::setUp(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> parts = QByteArray(reinterpret_cast<const char *>(data), int(size)).split('\x1e');
    QByteArray table = parts.value(0);
    QBuffer device(&table);
    device.open(QIODevice::ReadOnly);
    const QVector<ZoneTableRow> rows = ZoneTable::read(device);
    qint64 julianDay = 0;
    std::memcpy(&julianDay, parts.value(2).leftJustified(sizeof julianDay, '\0').constData(), sizeof julianDay);
    const QDate day = parts.size() > 2 ? QDate::fromJulianDay(julianDay) : QDate(2020, 6, 1);
    for (int i = 0; i < rows.size() && i < 4; ++i) {
        askOffsets(rows.at(i).id, day);
        if (rows.at(i).hours)
            utcText(*rows.at(i).hours);
    }
    askOffsets(QString::fromUtf8(parts.value(1)), day);
    return 0;
}
