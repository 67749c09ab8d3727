#pragma once

#include "IniDraft.h"

#include <QByteArray>

// The bytes of an INI file holding a set of settings, exactly as the INI layer itself writes them
// into a new file: sections and keys in the layer's order, its escapes, quotes and value notation.
// Lets a whole-file save produce the text in memory, write it itself and compare what it reads back
// byte for byte, without the layer's own write (its lock file, its second temporary file) and
// without a parse of the file read back. Text beyond ASCII is escaped, as the layer does without a
// text codec (no writer of the program sets one). Stateless; any thread.
class IniTextWriter
{
public:
    // Every key of draft (which has no group or array open) with its value.
    static QByteArray text(const IniDraft &draft);
};
