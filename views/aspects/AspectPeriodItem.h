#pragma once

#include "AspectPeriod.h"
#include "ShownPaintedItem.h"

#include <QPoint>
#include <QRectF>

// One bar of the aspect period table: a box in the aspect's colour over the stretch
// of days its period holds, labelled with the moving point's glyph and the aspect's glyph when
// it is wide enough (on paper: when the label fits inside the bar). On screen each bar is a child item of the table that reports hover and
// press; for a report a temporary bar paints itself with the table's painter. GUI thread only;
// the table owns its bars.
class AspectPeriodItem : public ShownPaintedItem
{
    Q_OBJECT
public:
    // Fill opacity of a bar at rest, pressed and printed.
    static constexpr int restAlpha = 25;
    static constexpr int selectedAlpha = 175;
    static constexpr int printAlpha = 75;

    // A bar on screen, the period at index of the table's list.
    AspectPeriodItem(int index, const AspectPeriod &period, QQuickItem *parent);
    // A printed bar drawn in rect of the painter it is given.
    AspectPeriodItem(const QRectF &rect, const AspectPeriod &period, QQuickItem *parent = nullptr);

    // Places the item; the bar keeps a margin of two layout units inside it.
    void setBarGeometry(double x, double y, double w, double h);
    // The pressed look, kept until deselect(): a press, or Enter on the bar the keys chose.
    void select();
    void deselect();

    int index() const { return barIndex; }
    const AspectPeriod &period() const { return aspectPeriod; }
    QRectF barRect() const { return bar; }
    int alpha() const { return fillAlpha; }

    void paint(QPainter *painter) override;

signals:
    // pos: in the table's coordinates, below the bar at the cursor's x.
    void itemEnter(AspectPeriod asp, QPoint pos);
    void itemLeave();
    void itemClicked(int id, AspectPeriod asp);

protected:
    void hoverEnterEvent(QHoverEvent *event) override;
    void hoverLeaveEvent(QHoverEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    bool hovered = false;
    QRectF bar;
    int barIndex = 0;
    AspectPeriod aspectPeriod;
    int fillAlpha = restAlpha;
    bool printed = false;
};
