#pragma once

#include "LayoutSetting.h"

#include <QList>
#include <QString>

// The fields a reading of each report type can hold (a field's id is its index in the caption
// list of its type), and the layout every user starts from. Pure functions, any thread.
namespace LayoutCatalogue {
// The translated caption of a field, or an empty text for an unknown type or id.
QString fieldCaption(int reportType, int id);
int fieldCount(int reportType);
// Appends a field with default fonts and the built-in style; its caption is text.
void newField(QList<LayoutField> &list, int reportType, int id, const QString &text);
// Appends the default fields of the three report types; the layout's name is not touched.
void makeDefaultLayout(LayoutSetting &out);
}
