#pragma once

#include <QColor>
#include <QImage>
#include <QQuickItem>

// The soft shadow behind a box, a round button or the chart wheel: a rounded rectangle (a circle
// when the corner radius is half the side), filled or only its outer ring, whose edge fades out
// over blurRadius pixels. The item covers the shape grown by blurRadius on every side, so a
// page places it with `anchors.fill: box; anchors.margins: -blurRadius`.
//
// Along a straight edge the shadow is the same all the way, so a shadow larger than its corners
// and edges need is drawn as a nine patch from the shadow of the smallest such box: blurred once
// per look for the whole program and shared by every shadow of that look at any size (a dialog's
// shadow blurred at its full size held the window up for a good part of its opening). Smaller
// shadows (round buttons, the wheel's rim) are blurred whole, once per size and look, the small
// ones shared by every shadow of that size and look (the bottom row's buttons). Hidden, the
// item holds no node (the window's dialogs wait hidden with their shadows). No shader: it looks
// the same on every scene-graph backend, the software one included. GUI thread; its nodes are
// made on the render thread while the GUI thread waits.
class SoftShadow : public QQuickItem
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

    // The shadow at a device size, made anew.
    QImage render(const QSize &pixels, qreal ratio) const;
    // The shadow of the smallest box whose edges are straight between their corners: a square
    // of 2 * patchMargin(ratio) + 1 device pixels. Made once per look and ratio, then shared.
    QImage patch(qreal ratio) const;
    // The shadow at a device size, as render() makes it; a small one is made once per look and
    // size and shared by every shadow that looks alike (the bottom row's round buttons).
    QImage whole(const QSize &pixels, qreal ratio) const;
    // How far from the item's edge the shadow still changes along it (corners, the blur and its
    // reach), in device pixels.
    int patchMargin(qreal ratio) const;

signals:
    void lookChanged();

protected:
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    void geometryChanged(const QRectF &newGeometry, const QRectF &oldGeometry) override;

private:
    // The look and device pixel ratio as a key of the shared shadows.
    QString look(qreal ratio) const;
    void setLook(qreal &field, qreal value);
    void renew();

    QColor m_color = Qt::black;
    qreal m_blurRadius = 10;
    qreal m_cornerRadius = 0;
    qreal m_spread = 0;
    qreal m_ringWidth = 0;
    // A shadow too small for a nine patch, as last drawn; kept until its size or look changes.
    QImage lastShadow;
};
