#include "StoredText.h"

#include <QIODevice>
#include <QtEndian>

QDataStream &StoredText::read(QDataStream &stream, QString &text)
{
    QIODevice *device = stream.device();
    // Only a stream of the current format on a device of known size can tell a length too long
    // before reading; anything else goes to Qt's reader as it is. A stream that failed before
    // reads on all the same (its status stays the first failure), so a damaged record still
    // reaches here with lengths of any size; only inside a transaction does a failed stream stop
    // reading, which Qt's reader knows.
    if (!device || device->isSequential() || stream.version() < QDataStream::Qt_2_0
        || (stream.status() != QDataStream::Ok && device->isTransactionStarted()))
        return stream >> text;
    const QByteArray prefix = device->peek(4);
    if (prefix.size() < 4)
        return stream >> text;
    const quint32 bytes = stream.byteOrder() == QDataStream::BigEndian ? qFromBigEndian<quint32>(prefix.constData())
                                                                       : qFromLittleEndian<quint32>(prefix.constData());
    // A null text (all ones) and an odd length are Qt's to handle; so is any length that fits.
    if (bytes == 0xffffffff || (bytes & 1) || qint64(bytes) <= device->bytesAvailable() - 4)
        return stream >> text;
    // What Qt does with a text that runs past the end: reads the rest, gives no text, and marks
    // the stream as read past its end unless it had failed already.
    device->skip(device->bytesAvailable());
    text.clear();
    stream.setStatus(QDataStream::ReadPastEnd);
    return stream;
}
