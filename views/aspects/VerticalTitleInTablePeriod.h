#pragma once

#include "ShownPaintedItem.h"

#include <QList>
#include <QMap>

// The point glyphs left of the aspect period table (QML type "VerticalTitle" 1.0): one framed
// cell per band, as deep as the band, with the point's glyph in its colour. The page copies the
// table's points, rows and row height into it after every calculation and moves it with the
// table's vertical scroll. GUI thread only.
class VerticalTitleInTablePeriod : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QList<int> planets READ planets WRITE setPlanets)
    Q_PROPERTY(QMap<int, int> maxLinePosition READ maxLinePosition WRITE setMaxLinePosition)
    Q_PROPERTY(float heightItem READ heightItem WRITE setHeightItem)
    Q_PROPERTY(float contentHeight READ contentHeight NOTIFY contentHeightChanged)

public:
    explicit VerticalTitleInTablePeriod(QQuickItem *parent = nullptr);

    static void registerQmlType();

    QList<int> planets() const { return m_planets; }
    void setPlanets(const QList<int> &ids) { m_planets = ids; }
    QMap<int, int> maxLinePosition() const { return m_maxLinePosition; }
    void setMaxLinePosition(const QMap<int, int> &rows) { m_maxLinePosition = rows; }
    float heightItem() const { return m_heightItem; }
    void setHeightItem(float value) { m_heightItem = value; }
    // The height of all bands.
    float contentHeight() const;

    Q_INVOKABLE void repaint();

    void paint(QPainter *painter) override;

signals:
    void contentHeightChanged();

private:
    float bandHeight(int id) const;

    QList<int> m_planets;
    QMap<int, int> m_maxLinePosition;
    float m_heightItem = 0;
};
