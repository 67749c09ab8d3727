#pragma once

#include "LargestReadBuffer.h"

#include <QByteArray>
#include <QDataStream>

// A data stream reading a copy of the bytes given through a buffer that notes its largest read,
// set up with the byte order and version given, and marked failed already when asked.
struct PreparedReadStream
{
    PreparedReadStream(const QByteArray &bytes, QDataStream::ByteOrder order, int version, bool failedBefore)
        : data(bytes), buffer(&data)
    {
        buffer.open(QIODevice::ReadOnly);
        stream.setDevice(&buffer);
        stream.setByteOrder(order);
        stream.setVersion(version);
        if (failedBefore)
            stream.setStatus(QDataStream::ReadCorruptData);
    }
    PreparedReadStream(const PreparedReadStream &) = delete;
    PreparedReadStream &operator=(const PreparedReadStream &) = delete;

    QByteArray data;
    LargestReadBuffer buffer;
    QDataStream stream;
};
