#pragma once

#include "ShownPaintedItem.h"

#include <QColor>
#include <QImage>

// The soft shadow behind a box, a round button or the chart wheel: a rounded rectangle (a circle
// when the corner radius is half the side), filled or only its outer ring, whose edge fades out
// over blurRadius pixels. The item covers the shape grown by blurRadius on every side, so a
// page places it with `anchors.fill: box; anchors.margins: -blurRadius`.
//
// The shadow is blurred only when the size or the look changes (the last image is kept), and not
// at all while the item is hidden: the window's dialogs wait hidden with their shadows, which
// then hold no node (ShownPaintedItem). Redrawing the window costs one image copy, and the item
// needs no shader, so it looks the same on every scene-graph backend (the software one
// included). GUI thread; painting may run on the render thread while the GUI thread waits.
class SoftShadow : public ShownPaintedItem
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY lookChanged)
    Q_PROPERTY(qreal blurRadius READ blurRadius WRITE setBlurRadius NOTIFY lookChanged)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY lookChanged)
    // How far, as a share of blurRadius, the shape is grown before it is blurred: a larger spread
    // gives a darker, firmer shadow near the edge.
    Q_PROPERTY(qreal spread READ spread WRITE setSpread NOTIFY lookChanged)
    // Greater than 0: only a ring of this width along the outline casts the shadow.
    Q_PROPERTY(qreal ringWidth READ ringWidth WRITE setRingWidth NOTIFY lookChanged)

public:
    explicit SoftShadow(QQuickItem *parent = nullptr);

    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal blurRadius() const { return m_blurRadius; }
    void setBlurRadius(qreal radius);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);
    qreal spread() const { return m_spread; }
    void setSpread(qreal spread);
    qreal ringWidth() const { return m_ringWidth; }
    void setRingWidth(qreal width);

    void paint(QPainter *painter) override;

    // The shadow at a device size: what paint() draws, made anew.
    QImage render(const QSize &pixels, qreal ratio) const;

signals:
    void lookChanged();

private:
    void setLook(qreal &field, qreal value);
    void renew();

    QColor m_color = Qt::black;
    qreal m_blurRadius = 10;
    qreal m_cornerRadius = 0;
    qreal m_spread = 0;
    qreal m_ringWidth = 0;
    // The image last painted, kept until the look changes.
    QImage lastShadow;
};
