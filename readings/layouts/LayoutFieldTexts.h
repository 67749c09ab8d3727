#pragma once

#include "LayoutField.h"

#include <QMap>
#include <QString>

// Where the database texts of a field go in its text tables. Pure, any thread.
namespace LayoutFieldTexts {
// Puts each default text (keyed "group;entry[;extra]" before an optional "###" section key)
// into the entry it belongs to, with its key, wherever that entry holds nothing yet. Transit
// point headings (groups up to 15) sit two entries further on, or extra entries with a third
// number. Keys that name no entry of the tables are passed over.
void fillUntouched(LayoutField &field, const QMap<QString, QString> &defaults);
}
