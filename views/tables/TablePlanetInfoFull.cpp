/*
 * Lays out three blocks side by side whose heights may differ: the point block grows with the
 * chart's points, while cusps and signs keep twelve rows. Grid and cells take their row count from
 * the same helper, so lines and texts stay matched.
 */
#include "TablePlanetInfoFull.h"

namespace {
constexpr int fixedRows = 12;
}

TablePlanetInfoFull::TablePlanetInfoFull(bool hasData, bool isPrint, QQuickItem *parent)
    : TablePlanetInfo(hasData, isPrint, parent)
{
    setWithFrame(true);
    computeColumns();
}

QList<QList<int>> TablePlanetInfoFull::columnBlocks() const
{
    return {{KeyGlyph, KeyName, KeyPosition, KeyLongitude, KeyDeclination, KeyElement, KeyQuality, KeyHouse,
             KeyRetrograde, KeyRuler},
            {KeyHouseCusp},
            {KeySigns}};
}

QList<int> TablePlanetInfoFull::sectionKinds() const
{
    return {Personal, House, Zodiac};
}

int TablePlanetInfoFull::rowCount() const
{
    // The 2 is the header band: 10 points give max(10, 12) + 2 = 14 units, 15 points give 17.
    return qMax(pointCount(), fixedRows) + 2;
}

void TablePlanetInfoFull::updateLayout()
{
    // Must come first, since centring needs the table size it sets.
    applyUnitRule();
    left = (availableWidth - tableWidth) * 0.5f;
    top = (availableHeight - tableHeight) * 0.5f;
    adoptTableSize();
}

void TablePlanetInfoFull::drawBlockGrid(QPainter *painter, const QList<int> &keys)
{
    drawHeaderedGrid(painter, keys, blockTop(), dataRowsOf(keys), blockTop());
}

void TablePlanetInfoFull::drawBlockCells(QPainter *painter, const QList<int> &keys, int)
{
    drawHeaderedCells(painter, keys, blockTop(), dataRowsOf(keys));
}

int TablePlanetInfoFull::dataRowsOf(const QList<int> &keys) const
{
    const bool fixed = keys.size() == 1 && (keys.first() == KeyHouseCusp || keys.first() == KeySigns);
    return fixed ? fixedRows : pointCount();
}
