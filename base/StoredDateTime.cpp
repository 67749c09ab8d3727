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
    if (stream.version() < QDataStream::Qt_5_2) {
        // Streams this old hold no zones.
        stream >> dateTime;
    } else if (!readZoneChecked(stream, dateTime)) {
        stream.setStatus(QDataStream::ReadCorruptData);
        return QDateTime();
    }
    if (stream.status() == QDataStream::Ok && !isDamaged(dateTime))
        return dateTime;
    stream.setStatus(QDataStream::ReadCorruptData);
    return QDateTime();
}

bool StoredDateTime::readZoneChecked(QDataStream &stream, QDateTime &dateTime)
{
    QDate date;
    QTime time;
    qint8 spec = 0;
    stream >> date >> time >> spec;
    switch (spec) {
    case Qt::LocalTime:
    case Qt::UTC:
        dateTime = QDateTime(date, time, Qt::TimeSpec(spec));
        return true;
    case Qt::OffsetFromUTC: {
        qint32 offset = 0;
        stream >> offset;
        if (std::abs(qint64(offset)) >= daySeconds)
            return false;
        dateTime = QDateTime(date, time, Qt::OffsetFromUTC, offset);
        return true;
    }
    case Qt::TimeZone: {
        QString id;
        stream >> id;
        if (id == QLatin1String("OffsetFromUtc")) {
            // Qt writes its fixed-offset zones ("UTC" among them) with their id, offset and names;
            // only the id counts, as it does for Qt, and only one tzdata lists.
            QString name, abbreviation, comment;
            qint32 offset = 0, country = 0;
            stream >> id >> offset >> name >> abbreviation >> country >> comment;
        }
        if (!TzdataZone::isKnown(id))
            return false;
        dateTime = QDateTime(date, time, QTimeZone(id.toUtf8()));
        return true;
    }
    }
    return false;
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
