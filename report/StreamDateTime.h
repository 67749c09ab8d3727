#pragma once

#include <QDateTime>

class QDataStream;

// Reads one date-time from a stored report. A value in a time zone this computer does not know
// (a file from a machine with other zone data, or a damaged one) cannot be written back without
// crashing Qt, so it counts as damaged: the stream's status becomes ReadCorruptData and the
// value read is null. Returns whether the stream is still good.
bool readStreamDateTime(QDataStream &stream, QDateTime &dateTime);
