#pragma once

#include <QDate>

class QDataStream;

// Table settings that layouts of version 262 and older store with every item. They are kept
// with the item as read; nothing draws from them any more, so an item that read none keeps no
// date (never the computer's).
struct EphemerisTableSettings
{
    QDate date;  // null until read
    int utc = 0; // never stored in a layout

    // A stream that breaks off changes nothing and returns false.
    bool readFromStream(QDataStream &stream);
};
