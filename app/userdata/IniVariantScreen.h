#pragma once

#include <QByteArray>
#include <QVector>

// The INI reader turns a value "@Variant(...)" into whatever type its bytes name, and a crafted
// container type (a list claiming two billion entries, say) makes it abort the program on the
// allocation. User files only ever hold dates, times and floats that way, so a file is handed to
// the INI reader only when every such value names one of those three types. The settings store
// holds a few more plain types, none of them a container. A file the reader would decode as UTF-8
// (one with a byte-order mark and bytes beyond ASCII) cannot be screened byte by byte and is
// refused.
class IniVariantScreen
{
public:
    // A user file.
    static bool isSafe(const QByteArray &content);
    // The settings store.
    static bool isSafeStore(const QByteArray &content);
    // A file whose writer stores only texts (the own cities): any typed value is damage.
    static bool isSafeTextFile(const QByteArray &content);

private:
    // Type ids as the INI writer stores them: "@Variant(" in data-stream version 4.0, where the
    // ids of the later core types are moved up by 97; "@DateTime(" in version 5.6.
    static bool isSafe(const QByteArray &content, const QVector<quint32> &variantTypes, const QVector<quint32> &dateTimeTypes);
};
