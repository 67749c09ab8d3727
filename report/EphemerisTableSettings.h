#pragma once

#include <QDate>

class QDataStream;

// Table settings that layouts of version 262 and older store with every item. They are kept
// with the item as read; nothing draws from them any more.
struct EphemerisTableSettings
{
    EphemerisTableSettings();

    QDate date;  // the computer's present date until read
    int utc = 0; // the computer's present whole-hour offset; never stored in a layout

    // A stream that breaks off changes nothing and returns false.
    bool readFromStream(QDataStream &stream);
};
