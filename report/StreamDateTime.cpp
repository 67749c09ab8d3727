/*
 * Wraps StoredDateTime::read() and replaces its result with a null date-time unless the stream
 * status is Ok.
 */
#include "StreamDateTime.h"

#include "StoredDateTime.h"

#include <QDataStream>

bool readStreamDateTime(QDataStream &stream, QDateTime &dateTime)
{
    dateTime = StoredDateTime::read(stream);
    if (stream.status() == QDataStream::Ok)
        return true;
    dateTime = QDateTime();
    return false;
}
