#pragma once

#include <QBuffer>
#include <QtGlobal>

// A buffer that notes the most bytes it was asked for at once: a reader that reserves room for a
// stored length before reading shows it here as one large read.
class LargestReadBuffer : public QBuffer
{
public:
    using QBuffer::QBuffer;
    qint64 largestRead = 0;

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        largestRead = qMax(largestRead, maxSize);
        return QBuffer::readData(data, maxSize);
    }
};
