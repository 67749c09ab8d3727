#include "StoredDateTime.h"

#include "TzdataZone.h"

#include <QTimeZone>
#include <QtEndian>

#include <cstdlib>

namespace {
constexpr int daySeconds = 24 * 3600;

// A text in a stream starts with its length in bytes, and Qt makes room for up to a million
// characters before it finds how many are there. In a file, a length beyond what is left is
// damage, refused before that room is made; the stream ends up where Qt's own read would leave
// it (at the end, the rest read as the text's) and says so. A sequential device may still
// receive the rest: its texts are left to Qt.
void readStoredText(QDataStream &stream, QString &text)
{
    QIODevice *device = stream.device();
    uchar length[4];
    if (stream.status() == QDataStream::Ok && device && !device->isSequential()
        && device->peek(reinterpret_cast<char *>(length), sizeof length) == qint64(sizeof length)) {
        const quint32 bytes = stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(length)
                                                                            : qFromLittleEndian<quint32>(length);
        const qint64 left = device->bytesAvailable() - qint64(sizeof length);
        // All bits set: a null text, no characters follow.
        if (bytes != 0xffffffffu && qint64(bytes) > left) {
            device->seek(device->size());
            text.clear();
            stream.setStatus(QDataStream::ReadPastEnd);
            return;
        }
    }
    stream >> text;
}
} // namespace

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
        readStoredText(stream, id);
        if (id == QLatin1String("OffsetFromUtc")) {
            // Qt writes its fixed-offset zones ("UTC" among them) with their id, offset and names;
            // only the id counts, as it does for Qt, and only one tzdata lists.
            QString name, abbreviation, comment;
            qint32 offset = 0, country = 0;
            readStoredText(stream, id);
            stream >> offset;
            readStoredText(stream, name);
            readStoredText(stream, abbreviation);
            stream >> country;
            readStoredText(stream, comment);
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
