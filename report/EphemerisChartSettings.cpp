/*
 * Reads the stored settings into locals in their stream order and assigns the members together at
 * the end.
 */
#include "EphemerisChartSettings.h"

#include "StreamDateTime.h"

#include <QDataStream>

bool EphemerisChartSettings::readFromStream(QDataStream &stream)
{
    qint32 storedAngleStart = 0;
    qint32 storedAngleEnd = 0;
    QDateTime storedDateTime;
    qint32 storedTypeStep = 0;
    qint32 storedCount = 0;
    bool retired = false; // a switch the graph no longer has
    stream >> storedAngleStart >> storedAngleEnd;
    readStreamDateTime(stream, storedDateTime);
    stream >> storedTypeStep >> storedCount >> retired;
    // A failed read leaves its error in the stream's status, so one check covers the whole
    // sequence.
    if (stream.status() != QDataStream::Ok)
        return false;
    angleStart = storedAngleStart;
    angleEnd = storedAngleEnd;
    dateTime = storedDateTime;
    typeStep = storedTypeStep;
    count = storedCount;
    return true;
}
