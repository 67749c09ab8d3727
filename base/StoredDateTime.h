#pragma once

#include <QDataStream>
#include <QDateTime>

// A date-time read back from a stream or the settings store. The program itself only ever makes
// local, UTC and fixed-offset date-times within a day of UTC; one in a named zone can only come
// from a file made elsewhere. Such a value counts as sound only when its zone is one the rest of
// the program knows too (TzdataZone: listed by tzdata.zi) and Qt can load it: Qt reads a zone id
// that names no zone as an invalid zone and dereferences null when writing the value again, and
// it takes a POSIX rule or a custom zone of any offset, whose offsets overflow. A fixed offset a
// day or more from UTC is no offset either. So such a value never gets past a reader: streams
// take it as corrupt data, and the settings store is screened for it at start. Stateless; any
// thread.
class StoredDateTime
{
public:
    // A date-time the program does not accept from a file.
    static bool isDamaged(const QDateTime &dateTime);
    // Reads one date-time; a damaged one sets the stream's status to corrupt and gives a null
    // date-time.
    static QDateTime read(QDataStream &stream);
    // Writes one date-time; a damaged one is written as a null date-time (so the stream keeps its
    // layout) and the stream's status says the write failed.
    static void write(QDataStream &stream, const QDateTime &dateTime);

private:
    // Reads the parts of a date-time as Qt 5.2 and later write them and makes the value only
    // from a zone id the program knows: Qt itself would open whatever file the id names below the
    // zone folder ("../../dev/stdin" blocks, a FIFO hangs) before any check could run. False for a
    // value that is damaged whatever follows.
    static bool readZoneChecked(QDataStream &stream, QDateTime &dateTime);
};
