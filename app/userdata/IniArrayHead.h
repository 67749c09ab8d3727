#pragma once

#include <QByteArray>
#include <QString>

// An INI file's text cut to the first entries of one of its arrays, for a reader that keeps only
// those: the lines of the entries numbered beyond them are left out and the size the array
// states is lowered to their count, so that the INI reader takes apart what is kept and no more.
// Every other byte stays as it is, the array's other keys and any entry it lacks among the kept
// ones included: damage there is still seen. The array is the one the INI layer writes as a
// section of its own ("[name]" with keys "1\...", "2\...", "size"). Stateless; any thread.
class IniArrayHead
{
public:
    // content with the entries of array numbered above mostEntries left out; content as it is
    // when the array states no size that is a number above mostEntries.
    static QByteArray cut(const QByteArray &content, const QString &array, int mostEntries);
};
