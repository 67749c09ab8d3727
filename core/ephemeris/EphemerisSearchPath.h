#pragma once

#include <QByteArrayList>

// The folders the ephemeris data files are looked up in, in order, as local 8-bit paths.
// They come from the environment variable "SE_ZEZU_PATH" (folders separated by ";") when it is
// set, not empty, at most 242 bytes long and free of backslashes; otherwise the only folder is
// the program's own "res/ephe/". Only the first 20 folders count. Every folder ends in "/",
// except "." and an empty entry, which both become "" (the current folder).
QByteArrayList ephemerisSearchFolders();
