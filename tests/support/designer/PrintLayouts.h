#pragma once

#include <QList>
#include <QString>

// Report layouts for the print page's tests, written with the program's own layout writer: A4
// pages holding the given content types (a data field showing the person's full name, a bar
// code, a caption naming its page, ...), with the report's own person "Ada Quill" chosen.
namespace PrintLayouts {

struct PageSpec
{
    QList<int> types;
    int printCount = 0; // negative: left out of printed reports
};

extern const char *const personName;

// Writes the layout; false when the file could not be written.
bool write(const QString &path, const QList<PageSpec> &pages);
// A one-page layout with the person's name.
bool writeSimple(const QString &path);

}
