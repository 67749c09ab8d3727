#pragma once

#include <QDateTime>

class QDataStream;

// Graph settings that layouts of version 262 and older store with every item. They are kept
// with the item as read; nothing draws from them any more.
struct EphemerisChartSettings
{
    EphemerisChartSettings();

    int angleStart = 0;
    int angleEnd = 360;
    QDateTime dateTime; // the computer's present moment until read
    int typeStep = 1;
    int count = 50;
    int utc = 0;        // the computer's present whole-hour offset; never stored in a layout

    // A stream that breaks off changes nothing and returns false.
    bool readFromStream(QDataStream &stream);
};
