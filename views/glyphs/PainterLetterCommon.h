#pragma once

#include "ShownPaintedItem.h"

#include <QPointF>
#include <QRectF>

// A small painted item over a painted view: it keeps its geometry in the parent's coordinates
// and paints a normal or a highlighted form. The view paints its own picture and lays these
// items over it so that glyphs can be pressed.
class PainterLetterCommon : public ShownPaintedItem
{
    Q_OBJECT
public:
    explicit PainterLetterCommon(QQuickItem *parent = nullptr);
    ~PainterLetterCommon() override;

    void paint(QPainter *painter) override;

    // Places the item; the size is truncated to whole pixels, the centre is not.
    void setItemGeometry(float x, float y, float width, float height);
    void setItemGeometry(const QRectF &rect);
    // Where setItemGeometry(rect) puts the item, in the parent's coordinates.
    static QRectF itemRect(const QRectF &rect);
    QPointF centre() const;

protected:
    // Presses are taken, so that they do not fall through to the view below.
    void mousePressEvent(QMouseEvent *event) override;

    virtual void paintHighlighted(QPainter *painter) = 0;
    virtual void paintNormal(QPainter *painter) = 0;
    virtual bool isHighlighted() = 0;

    QRectF paintRect;
    bool highlight = false;

private:
    QPointF m_centre;
};
