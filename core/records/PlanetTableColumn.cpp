/*
 * Lays out the column titles and widths of the planet and house tables in one map whose keys are
 * simply the order of insertion. The per-chart block is added twice between the two point columns
 * and the signs column.
 */
#include "PlanetTableColumn.h"

#include <QObject>

namespace {

struct ColumnEntry
{
    const char *title;
    int width;
};

const ColumnEntry pointColumns[] = {
    {QT_TRANSLATE_NOOP("QObject", "Pl"), 2},
    {QT_TRANSLATE_NOOP("QObject", "Planet"), 5},
};

// Shown once per chart: keys 2-13 for the first, 14-25 for the second.
const ColumnEntry chartColumns[] = {
    {QT_TRANSLATE_NOOP("QObject", "Position"), 5},
    {QT_TRANSLATE_NOOP("QObject", "Declination"), 4},
    {QT_TRANSLATE_NOOP("QObject", "G.Position"), 4},
    {QT_TRANSLATE_NOOP("QObject", "Element"), 4},
    {QT_TRANSLATE_NOOP("QObject", "Trp"), 4},
    {QT_TRANSLATE_NOOP("QObject", "House"), 4},
    {QT_TRANSLATE_NOOP("QObject", "Type"), 3},
    {QT_TRANSLATE_NOOP("QObject", "Dignity"), 3},
    {QT_TRANSLATE_NOOP("QObject", "Retr"), 3},
    {QT_TRANSLATE_NOOP("QObject", "Ru"), 2},
    {QT_TRANSLATE_NOOP("QObject", "Ld"), 2},
    {QT_TRANSLATE_NOOP("QObject", "House Cusps:"), 7},
};

const ColumnEntry signsColumn = {QT_TRANSLATE_NOOP("QObject", "Zodiac Signs:"), 7};

QMap<int, PlanetTableColumn> buildColumns()
{
    QMap<int, PlanetTableColumn> columns;
    // The next key is the current size, so 2 point columns, twice 12 chart columns and the signs
    // column get keys 0-1, 2-25 and 26. A row inserted into a table above shifts the keys after
    // it.
    const auto add = [&columns](const ColumnEntry &entry) {
        columns.insert(columns.size(), PlanetTableColumn{QObject::tr(entry.title), entry.width});
    };
    for (const ColumnEntry &entry : pointColumns)
        add(entry);
    for (int chart = 0; chart < 2; ++chart) {
        for (const ColumnEntry &entry : chartColumns)
            add(entry);
    }
    add(signsColumn);
    return columns;
}

} // namespace

const QMap<int, PlanetTableColumn> &planetTableColumns()
{
    // Titles are translated on the first call and then kept, so the translator has to be installed
    // before it.
    static const QMap<int, PlanetTableColumn> columns = buildColumns();
    return columns;
}
