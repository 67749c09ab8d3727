#pragma once

#include <QDataStream>
#include <QString>

// A text read back from a stream, as Qt's own reader gives it, but without reserving room for a
// stored length the stream cannot hold. Qt sizes the text by the length in front of it (up to a
// megacharacter at a time) before it reads a byte, so a damaged file whose length says "a billion"
// costs two megabytes per text it names; here the length is first held against the bytes left.
// Stateless; any thread.
namespace StoredText {
// Reads one text. The result, the stream's status and what is left to read are those of
// "stream >> text" in every case.
QDataStream &read(QDataStream &stream, QString &text);
}
