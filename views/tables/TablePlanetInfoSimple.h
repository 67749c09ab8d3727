#pragma once

#include "TablePlanetInfo.h"

// The compact planet table beside the chart wheel (QML type "TablePlanetInfo" 1.0): glyph,
// position and declination of the chart's points, right-aligned in the item. The two-chart
// types add the second chart's position and declination, each block under its chart's caption.
// Without rows it paints nothing.
class TablePlanetInfoSimple : public TablePlanetInfo
{
    Q_OBJECT
    Q_PROPERTY(QString backgroundColor READ backgroundColorName WRITE setBackgroundColor)

public:
    explicit TablePlanetInfoSimple(QQuickItem *parent = nullptr);

    static void registerQmlType();

    void paint(QPainter *painter) override;

    QString backgroundColorName() const;
    void setBackgroundColor(const QString &name);

protected:
    QList<QList<int>> columnBlocks() const override;
    QList<int> sectionKinds() const override;
    void updateLayout() override;
    void drawBlockGrid(QPainter *painter, const QList<int> &keys) override;
    void drawBlockCells(QPainter *painter, const QList<int> &keys, int kind) override;
    int rowCount() const override;

private:
    // Top of the header band: under the caption band in the two-chart table.
    float headerTop() const;
};
