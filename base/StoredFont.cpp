#include "StoredFont.h"

#include <QIODevice>
#include <QtEndian>

namespace {
constexpr quint32 nullTextLength = 0xffffffff;

// The stored length of a text that starts offset bytes ahead.
quint32 textLengthAhead(const QByteArray &ahead, qint64 offset, QDataStream::ByteOrder order)
{
    const char *at = ahead.constData() + offset;
    return order == QDataStream::BigEndian ? qFromBigEndian<quint32>(at) : qFromLittleEndian<quint32>(at);
}

// Whether a text of the font, before Qt's reader reserves room for it, says it is longer than
// what is left. A null text and an odd length (which Qt refuses as corrupt, reading on after it)
// take only their length; oddBefore tells whether such a refusal came first.
bool fontTextRunsPastEnd(QDataStream &stream, bool &oddBefore)
{
    QIODevice *device = stream.device();
    const int texts = stream.version() >= QDataStream::Qt_5_4 ? 2 : 1;
    qint64 offset = 0;
    for (int i = 0; i < texts; ++i) {
        const QByteArray ahead = device->peek(offset + 4);
        if (ahead.size() < offset + 4)
            return false; // Qt's reader finds the end in the length itself
        const quint32 bytes = textLengthAhead(ahead, offset, stream.byteOrder());
        const bool holdsCharacters = bytes != nullTextLength && !(bytes & 1);
        if (holdsCharacters && qint64(bytes) > device->bytesAvailable() - offset - 4)
            return true;
        oddBefore = oddBefore || (bytes != nullTextLength && (bytes & 1));
        offset += 4 + (holdsCharacters ? bytes : 0);
    }
    return false;
}
} // namespace

bool StoredFont::read(QDataStream &stream, QFont &font)
{
    QIODevice *device = stream.device();
    // Only a device of known size can tell a length too long before reading, and only in the
    // formats from Qt 2 to before Qt 5.13 (the records' own among them) are the two texts up front
    // all the texts a font holds (a list of families follows in the later ones); anything else
    // goes to Qt's reader as it is. A stream that failed before reads on all the
    // same, except inside a transaction, which Qt's reader knows.
    const bool checkable = device && !device->isSequential() && stream.version() >= QDataStream::Qt_2_0
        && stream.version() < QDataStream::Qt_5_13
        && !(stream.status() != QDataStream::Ok && device->isTransactionStarted());
    bool oddBefore = false;
    if (checkable && fontTextRunsPastEnd(stream, oddBefore)) {
        // What Qt does with a text that runs past the end: reads the rest. The stream keeps its
        // first failure.
        device->skip(device->bytesAvailable());
        if (oddBefore)
            stream.setStatus(QDataStream::ReadCorruptData);
        stream.setStatus(QDataStream::ReadPastEnd);
        return false;
    }
    stream >> font;
    return stream.status() == QDataStream::Ok;
}
