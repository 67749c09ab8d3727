#pragma once

#include <QMap>
#include <QString>

// A column the planet and house tables can show. The width is counted in the table's own
// width unit.
struct PlanetTableColumn
{
    QString title;
    int width = 0;
};

// Column key -> column, 27 entries. Keys 14-25 repeat keys 2-13 for a second chart shown
// beside the first. Built on first use and never changed; value() of an absent key gives an
// empty column.
const QMap<int, PlanetTableColumn> &planetTableColumns();
