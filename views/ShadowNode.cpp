/*
 * Builds the child nodes that show a shadow image, either one node for the whole image or up to
 * eight stretched pieces and a plain fill. Both draw methods first settle the texture with
 * useImage(), then rebuild the parts from nothing.
 */
#include "ShadowNode.h"

#include <QQuickWindow>
#include <QSGImageNode>
#include <QSGRectangleNode>
#include <QSGTexture>

ShadowNode::~ShadowNode()
{
    // The parts draw with the texture: they go first.
    dropParts();
}

void ShadowNode::dropParts()
{
    while (QSGNode *part = firstChild()) {
        removeChildNode(part);
        delete part;
    }
}

void ShadowNode::useImage(QQuickWindow *window, const QImage &image)
{
    // The cache key stays the same for copies of one unchanged image, so a resized shadow keeps
    // its texture and only its parts are made again.
    if (texture && image.cacheKey() == imageKey)
        return;
    // The parts hold a bare pointer to the old texture, so they must go before reset() deletes it.
    dropParts();
    texture.reset(window->createTextureFromImage(image));
    imageKey = image.cacheKey();
}

void ShadowNode::addPart(QQuickWindow *window, const QRectF &source, const QRectF &target)
{
    if (target.isEmpty())
        return;
    QSGImageNode *part = window->createImageNode();
    part->setTexture(texture.get());
    part->setOwnsTexture(false);
    part->setFiltering(QSGTexture::Linear);
    part->setSourceRect(source);
    part->setRect(target);
    appendChildNode(part);
}

void ShadowNode::drawWhole(QQuickWindow *window, const QImage &image)
{
    useImage(window, image);
    dropParts();
    const QSizeF size = QSizeF(image.size()) / image.devicePixelRatio();
    addPart(window, QRectF(QPointF(0, 0), QSizeF(image.size())), QRectF(QPointF(0, 0), size));
}

void ShadowNode::drawNinePatch(QQuickWindow *window, const QImage &patch, int margin, const QSizeF &size)
{
    useImage(window, patch);
    dropParts();
    // With margin 20 at ratio 2 and a width of 100, from is 0, 20, 21, 41 and toX is 0, 10, 90,
    // 100: the corners keep their size and the single pixel column stretches over 80 units.
    const qreal side = margin / patch.devicePixelRatio();
    // Edges of the three columns and rows, in the patch's pixels and on the item.
    const qreal from[] = {0, qreal(margin), qreal(margin + 1), qreal(2 * margin + 1)};
    const qreal toX[] = {0, side, size.width() - side, size.width()};
    const qreal toY[] = {0, side, size.height() - side, size.height()};

    // The middle is one colour (the full shadow, or none inside a ring): a plain fill.
    const QColor middle = patch.pixelColor(margin, margin);
    if (middle.alpha() > 0) {
        QSGRectangleNode *fill = window->createRectangleNode();
        fill->setColor(middle);
        fill->setRect(QRectF(QPointF(toX[1], toY[1]), QPointF(toX[2], toY[2])));
        appendChildNode(fill);
    }
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            if (row == 1 && column == 1)
                continue;
            addPart(window, QRectF(QPointF(from[column], from[row]), QPointF(from[column + 1], from[row + 1])),
                    QRectF(QPointF(toX[column], toY[row]), QPointF(toX[column + 1], toY[row + 1])));
        }
    }
}
