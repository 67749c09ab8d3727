/*
 * Formats, stores and restores a list of return moments. The stored layout is a 32-bit count, then
 * a 32-bit planet number and a date-time for each entry, so the writer and the reader must change
 * together.
 */
#include "ReturnDateEntry.h"

#include "FormatDateTime.h"
#include "Planets.h"
#include "StoredDateTime.h"
#include "StreamDateTime.h"

#include <QDataStream>

ReturnDateEntry returnDateAt(const QList<ReturnDateEntry> &list, int index)
{
    // QList::value() gives a default-constructed entry for an index outside the list, negative
    // ones included.
    return list.value(index);
}

QString returnDateText(const ReturnDateEntry &entry)
{
    return capitalize(Planets::keyName(entry.planet)) + QStringLiteral(" (")
        + entry.dateTime.toString(dateTimeFormat(DateTimeSec)) + QLatin1Char(')');
}

QStringList returnDateTexts(const QList<ReturnDateEntry> &list)
{
    QStringList texts;
    for (const ReturnDateEntry &entry : list)
        texts << returnDateText(entry);
    return texts;
}

void writeReturnDates(const QList<ReturnDateEntry> &list, QDataStream &stream)
{
    stream << qint32(list.size());
    for (const ReturnDateEntry &entry : list) {
        stream << qint32(entry.planet);
        StoredDateTime::write(stream, entry.dateTime);
    }
}

bool readReturnDates(QList<ReturnDateEntry> &list, QDataStream &stream)
{
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return false;
    if (count < 0) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return false;
    }
    // The count is not trusted for a reservation: a damaged file could claim billions of entries.
    QList<ReturnDateEntry> entries;
    for (qint32 i = 0; i < count; ++i) {
        qint32 planet = 0;
        ReturnDateEntry entry;
        stream >> planet;
        // The planet number is not tested by itself: a QDataStream keeps its first error, so this
        // check also catches a stream that ended there.
        if (!readStreamDateTime(stream, entry.dateTime))
            return false;
        entry.planet = planet;
        entries << entry;
    }
    list = entries;
    return true;
}
