#pragma once

#include <QByteArray>

// The INI reader turns a value "@Variant(...)" into whatever type its bytes name, and a crafted
// container type (a list claiming two billion entries, say) makes it abort the program on the
// allocation. User files only ever hold dates, times and floats that way, so a file is handed to
// the INI reader only when every such value names one of those three types.
class IniVariantScreen
{
public:
    static bool isSafe(const QByteArray &content);
};
