#pragma once

#include <QDateTime>

class QDataStream;

// Graph settings that layouts of version 262 and older store with every item. They are kept
// with the item as read; nothing draws from them any more, so an item that read none keeps no
// moment (never the computer's).
struct EphemerisChartSettings
{
    int angleStart = 0;
    int angleEnd = 360;
    QDateTime dateTime; // null until read
    int typeStep = 1;
    int count = 50;
    int utc = 0;        // never stored in a layout

    // A stream that breaks off changes nothing and returns false.
    bool readFromStream(QDataStream &stream);
};
