#include "StoredDateTime.h"

#include <QTimeZone>

bool StoredDateTime::isDamaged(const QDateTime &dateTime)
{
    return dateTime.timeSpec() == Qt::TimeZone && !dateTime.timeZone().isValid();
}

QDateTime StoredDateTime::read(QDataStream &stream)
{
    QDateTime dateTime;
    stream >> dateTime;
    if (!isDamaged(dateTime))
        return dateTime;
    stream.setStatus(QDataStream::ReadCorruptData);
    return QDateTime();
}

void StoredDateTime::write(QDataStream &stream, const QDateTime &dateTime)
{
    if (!isDamaged(dateTime)) {
        stream << dateTime;
        return;
    }
    stream << QDateTime();
    stream.setStatus(QDataStream::WriteFailed);
}
