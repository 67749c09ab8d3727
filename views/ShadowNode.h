#pragma once

#include <QImage>
#include <QSGNode>
#include <QSGTexture>

#include <memory>

class QQuickWindow;

// The scene-graph nodes of one SoftShadow: its image as one texture, drawn whole at its own size,
// or as a nine patch stretched over the item: the four corners as they are, one line of each
// edge drawn along it, and the middle filled with its one colour. Made and changed on the render
// thread while the GUI thread waits; owned by the scene graph, which deletes it with the item's
// nodes.
class ShadowNode : public QSGNode
{
public:
    ~ShadowNode() override;

    // `image` from the item's origin, at its own size in item units (its device pixel ratio).
    void drawWhole(QQuickWindow *window, const QImage &image);
    // `patch`, a square of 2 * margin + 1 device pixels, stretched over `size` (item units).
    void drawNinePatch(QQuickWindow *window, const QImage &patch, int margin, const QSizeF &size);

private:
    void useImage(QQuickWindow *window, const QImage &image);
    void dropParts();
    void addPart(QQuickWindow *window, const QRectF &source, const QRectF &target);

    // The texture of the image last drawn, shared by the parts; kept while the image stays.
    std::unique_ptr<QSGTexture> texture;
    qint64 imageKey = 0;
};
