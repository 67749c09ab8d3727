#include "ShownPaintedItem.h"

#include <QSGNode>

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

QSGNode *ShownPaintedItem::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    if (!isVisible()) {
        delete oldNode;
        return nullptr;
    }
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}
