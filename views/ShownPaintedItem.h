#pragma once

#include <QImage>
#include <QQuickPaintedItem>

// A painted item that holds its scene-graph node, and with it the node's pixels, only while it
// is visible. Qt Quick keeps a painted item's node, an image of the item's size, for as long as
// the item lives, shown or not; the main window keeps every page it made, so each page left
// behind would go on holding page-sized images. Hidden, the item gives its node back; shown
// again, it paints into a new one. The item's own data stay, so coming back costs one paint, no
// calculation.
//
// The item paints into one image of its own that the node's texture shares, in place of the
// painted item's node: on the software backend that node keeps a second image, a copy made at
// its first paint, so showing a page-sized view cost two fresh images, a copy and two fills
// where this costs one image and one fill. The texture goes before each paint, so the image is
// never copied; the item is repainted whole on every update(), as the painted item's node did
// without a dirty rectangle. Not a texture provider.
//
// Views of the pages derive from it in place of QQuickPaintedItem. GUI thread; the node is
// made, painted and dropped on the render thread while the GUI thread waits.
class ShownPaintedItem : public QQuickPaintedItem
{
    Q_OBJECT
public:
    explicit ShownPaintedItem(QQuickItem *parent = nullptr);

    bool isTextureProvider() const override { return false; }
    QSGTextureProvider *textureProvider() const override { return nullptr; }

protected:
    void itemChange(ItemChange change, const ItemChangeData &value) override;
    QSGNode *updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data) override;
    void releaseResources() override;

private:
    // What the node shows, while the item is shown.
    QImage picture;
};
