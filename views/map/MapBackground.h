#pragma once

#include <QImage>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QSvgRenderer;

// The picture under the astro-cartography map. A file is read once when it is chosen, not on
// every paint; an SVG is rendered at the size it is drawn (sharp at any size) and the result is
// kept until the size or the file changes. SVG pictures are drawn shifted right by 1/35 of the
// width, their right-hand strip wrapped to the left edge; a raster picture is drawn unshifted.
// Owned by its view; used on whichever thread paints the view, one at a time.
class MapBackground
{
public:
    MapBackground();
    ~MapBackground();

    // Reads the file when it differs from the one held. A missing or unreadable file leaves no
    // picture (the view's fill remains).
    void setFile(const QString &path);
    QString file() const { return path; }
    bool hasPicture() const;

    // Draws the picture into the map rectangle by the rule above.
    void draw(QPainter *painter, const QRectF &map);

private:
    const QImage &pictureAt(int width, int height);

    QString path;
    std::unique_ptr<QSvgRenderer> svg;
    QImage raster;
    QImage sized;
    bool isSvg = false;
};
