#pragma once

#include <QList>
#include <QString>

#include <functional>

class CREPageItem;
class ReportChartData;

// Report layouts for the print page's tests, written with the program's own layout writer: A4
// pages holding the given content types (a data field showing the person's full name, a bar
// code, a caption naming its page, ...), with the report's own person "Ada Quill" chosen.
namespace PrintLayouts {

struct PageSpec
{
    QList<int> types;
    int printCount = 0; // negative: left out of printed reports
};

// Changes the report's data and each content item before the layout is written.
using Adjust = std::function<void(ReportChartData &data, CREPageItem *content)>;

extern const char *const personName;

// Writes the layout; false when the file could not be written.
bool write(const QString &path, const QList<PageSpec> &pages, const Adjust &adjust = {});
// A one-page layout of one item of the given type (a chart item by its key) over most of the page.
bool writeItem(const QString &path, int type, const QString &key, const Adjust &adjust = {});
// A one-page layout with the person's name.
bool writeSimple(const QString &path);

}
