#pragma once

#include <QByteArray>

#include <cstdio>

// A read-only stream over the plain content of one scrambled data file, positioned at 0: all
// of its bytes, zeros included (an empty file gives an empty stream). It reads, seeks and tells
// like a file opened "rb", and fclose releases everything it holds.
// Null when the path is not a readable regular file (a folder or a pipe is refused without
// being read) or is too large to be one of the program's data files.
// Each file is read and unscrambled once: every later open, from any thread, shares those bytes,
// so worker threads that each need their own streams do not decode the files again. A file that
// changes on disk (another file, size or modification time) is read anew. The bytes of a few dozen
// files are kept; beyond that the file least recently opened is dropped (and read again if it is
// opened again), while the streams open on it keep its bytes until they are closed.
FILE *openDecodedDataFile(const QByteArray &path);

namespace DecodedDataFiles {
// Files read and unscrambled so far in this process.
int decodedCount();
// Streams handed out so far.
int openedCount();
// Files whose plain bytes the process holds now, for later opens or for open streams.
int keptCount();
}
