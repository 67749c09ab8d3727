#include "StreamDateTime.h"

#include <QDataStream>
#include <QTimeZone>

bool readStreamDateTime(QDataStream &stream, QDateTime &dateTime)
{
    QDateTime value;
    stream >> value;
    if (stream.status() != QDataStream::Ok) {
        dateTime = QDateTime();
        return false;
    }
    if (value.timeSpec() == Qt::TimeZone && !value.timeZone().isValid()) {
        stream.setStatus(QDataStream::ReadCorruptData);
        dateTime = QDateTime();
        return false;
    }
    dateTime = value;
    return true;
}
