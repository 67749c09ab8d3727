#pragma once

#include <QDataStream>
#include <QDateTime>

// A date-time read back from a stream or the settings store. Qt reads a date-time whose zone id
// names no zone of this machine's tzdata (a damaged file, or one made where tzdata differs) as a
// date-time with an invalid zone, and dereferences null when such a value is written again. So
// it never gets past a reader: streams take it as corrupt data, and the settings store is
// screened for it at start. Stateless; any thread.
class StoredDateTime
{
public:
    // A date-time Qt cannot write back.
    static bool isDamaged(const QDateTime &dateTime);
    // Reads one date-time; a damaged one sets the stream's status to corrupt and gives a null
    // date-time.
    static QDateTime read(QDataStream &stream);
    // Writes one date-time; a damaged one is written as a null date-time (so the stream keeps its
    // layout) and the stream's status says the write failed.
    static void write(QDataStream &stream, const QDateTime &dateTime);
};
