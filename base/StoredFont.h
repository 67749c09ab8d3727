#pragma once

#include <QDataStream>
#include <QFont>

// A font read back from a stream, as Qt's own reader gives it, but without reserving room for a
// stored text length the stream cannot hold. A font begins with its family and, in the formats
// since Qt 5.4, its style name; Qt sizes each by the length in front of it (up to a megacharacter
// at a time) before it reads a byte, so a damaged layout whose length says "a billion" costs two
// megabytes per font it names. Here both lengths are first held against the bytes left.
// Stateless; any thread.
namespace StoredFont {
// Reads one font. When a text of it runs past the end of the stream, the stream ends as Qt's
// reader leaves it (all read, marked as read past its end unless it had failed before) and font
// stays as it was; otherwise the result is that of "stream >> font". Returns whether the stream is
// still good.
bool read(QDataStream &stream, QFont &font);
}
