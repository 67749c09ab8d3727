#pragma once

#include <QDateTime>

class QDataStream;

// Reads one date-time from a stored report. A value the program does not accept from a file
// (StoredDateTime: a zone this computer's tzdata does not list, an offset of a day or more)
// counts as damaged: the stream's status becomes ReadCorruptData and the value read is null.
// Returns whether the stream is still good.
bool readStreamDateTime(QDataStream &stream, QDateTime &dateTime);
