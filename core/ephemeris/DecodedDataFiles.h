#pragma once

#include <QByteArray>

#include <cstdio>

// A read-only stream over the plain content of one scrambled data file, positioned at 0: all
// of its bytes, zeros included (an empty file gives an empty stream). It reads, seeks and tells
// like a file opened "rb", and fclose releases everything it holds.
// Null when the path is not a readable regular file (a folder or a pipe is refused without
// being read) or is too large to be one of the program's data files.
// Each file is read and unscrambled once per process: every later open, from any thread, shares
// those bytes, so worker threads that each need their own streams do not decode the files again.
// A file that changes on disk (another file, size or modification time) is read anew.
FILE *openDecodedDataFile(const QByteArray &path);

namespace DecodedDataFiles {
// Files read and unscrambled so far in this process.
int decodedCount();
// Streams handed out so far.
int openedCount();
}
