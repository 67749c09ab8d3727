/*
 * Paints the item into a picture it keeps itself and wraps that in a fresh image node at each
 * update. Visibility changes ask for an update, and updatePaintNode() then either drops node and
 * picture or paints again.
 */
#include "ShownPaintedItem.h"

#include <QPainter>
#include <QQuickWindow>
#include <QSGImageNode>

#include <cmath>

ShownPaintedItem::ShownPaintedItem(QQuickItem *parent)
    : QQuickPaintedItem(parent)
{
}

void ShownPaintedItem::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    // Either way the node must change: dropped when hidden, made and painted when shown.
    if (change == ItemVisibleHasChanged)
        update();
}

QSGNode *ShownPaintedItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *)
{
    // The old node's texture shares the picture's pixels: with it gone, painting copies nothing.
    delete oldNode;
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    // Rounded up so that a fraction of a pixel is still covered: 100.5 units at ratio 1.5 are
    // 150.75 pixels, so 151.
    const QSize pixels(int(std::ceil(width() * ratio)), int(std::ceil(height() * ratio)));
    if (!isVisible() || !window() || pixels.isEmpty()) {
        picture = QImage();
        return nullptr;
    }
    if (picture.size() != pixels) {
        picture = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
        picture.setDevicePixelRatio(ratio);
    }
    // A picture kept from the last paint still holds its old content, so it is cleared first.
    picture.fill(fillColor());
    {
        // The block ends the painter before the picture becomes a texture.
        QPainter painter(&picture);
        if (antialiasing())
            painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        paint(&painter);
    }
    QSGImageNode *node = window()->createImageNode();
    node->setTexture(window()->createTextureFromImage(picture, QQuickWindow::TextureHasAlphaChannel));
    node->setOwnsTexture(true);
    node->setRect(QRectF(0, 0, width(), height()));
    node->setFiltering(smooth() ? QSGTexture::Linear : QSGTexture::Nearest);
    return node;
}

void ShownPaintedItem::releaseResources()
{
    QQuickPaintedItem::releaseResources();
    picture = QImage();
}
