#include "EphemerisTableSettings.h"

#include <QDataStream>

bool EphemerisTableSettings::readFromStream(QDataStream &stream)
{
    QDate storedDate;
    bool retired = false; // a switch the table no longer has
    stream >> storedDate >> retired;
    if (stream.status() != QDataStream::Ok)
        return false;
    date = storedDate;
    return true;
}
