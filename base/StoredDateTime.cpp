#include "StoredDateTime.h"

#include "TzdataZone.h"

#include <QTimeZone>

#include <cstdlib>

namespace {
constexpr int daySeconds = 24 * 3600;
}

bool StoredDateTime::isDamaged(const QDateTime &dateTime)
{
    switch (dateTime.timeSpec()) {
    case Qt::TimeZone: {
        const QTimeZone zone = dateTime.timeZone();
        return !zone.isValid() || !TzdataZone::isKnown(QString::fromUtf8(zone.id()));
    }
    case Qt::OffsetFromUTC:
        return std::abs(dateTime.offsetFromUtc()) >= daySeconds;
    case Qt::LocalTime:
    case Qt::UTC:
        break;
    }
    return false;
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
