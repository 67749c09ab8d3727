#pragma once

#include "TablePlanetInfo.h"

// The planet table of report pages, framed and centred on the page: the points with ten
// columns, the twelve house cusps and the twelve zodiac signs side by side.
class TablePlanetInfoFull : public TablePlanetInfo
{
    Q_OBJECT
public:
    TablePlanetInfoFull(bool hasData, bool isPrint, QQuickItem *parent = nullptr);

protected:
    QList<QList<int>> columnBlocks() const override;
    QList<int> sectionKinds() const override;
    void updateLayout() override;
    void drawBlockGrid(QPainter *painter, const QList<int> &keys) override;
    void drawBlockCells(QPainter *painter, const QList<int> &keys, int kind) override;
    int rowCount() const override;

private:
    // Data rows of a block: twelve for the house cusps and the signs, one per point otherwise.
    int dataRowsOf(const QList<int> &keys) const;
};
