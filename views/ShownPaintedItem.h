#pragma once

#include <QQuickPaintedItem>

// A painted item that holds its scene-graph node, and with it the node's pixels, only while it
// is visible. Qt Quick keeps a painted item's node, an image of the item's size (two of them on
// the software backend: the painted image and the texture's copy), for as long as the item
// lives, shown or not; the main window keeps every page it made, so each page left behind would
// go on holding page-sized images. Hidden, the item gives its node back; shown again, it paints
// into a new one. The item's own data stay, so coming back costs one paint, no calculation.
//
// Views of the pages derive from it in place of QQuickPaintedItem. GUI thread; the node is
// made and dropped on the render thread while the GUI thread waits.
class ShownPaintedItem : public QQuickPaintedItem
{
    Q_OBJECT
public:
    explicit ShownPaintedItem(QQuickItem *parent = nullptr);

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
};
