#pragma once

#include <QImage>
#include <QMutex>
#include <QRectF>
#include <QSize>
#include <QString>

#include <functional>
#include <memory>

class QPainter;
class QSvgRenderer;
class QThread;

// The picture under the astro-cartography map. A file is read once when it is chosen, not on
// every paint; an SVG is rendered at the size it is drawn (sharp at any size) and the result is
// kept until the size or the file changes. SVG pictures are drawn shifted right by 1/35 of the
// width, their right-hand strip wrapped to the left edge; a raster picture is drawn unshifted.
//
// Drawn at once by default (a report, a saved picture). On screen, after drawInBackground(), the
// reading and the sizing run on a thread of their own, one at a time, the newest request after
// the running one: meanwhile a paint shows the last picture stretched to the new size (or none
// yet), and `ready` is called, on that thread, once the new one is in.
// Owned by its view; used on whichever thread paints the view, one at a time; waits for its
// sizing thread when it goes.
class MapBackground
{
public:
    MapBackground();
    ~MapBackground();

    void drawInBackground(std::function<void()> ready);
    // Waits for the sizing thread and makes no more requests' pictures; `ready` is not called
    // after it returns. For an owner that goes before this does.
    void stop();

    // Reads the file when it differs from the one held (on screen: at the next draw, off the
    // painting thread). A missing or unreadable file leaves no picture (the view's fill remains).
    void setFile(const QString &path);
    QString file() const { return path; }
    bool hasPicture() const;

    // Draws the picture into the map rectangle by the rule above.
    void draw(QPainter *painter, const QRectF &map);

private:
    // A file read, and its picture at the size last asked; used by one thread at a time.
    struct Source
    {
        QString path;
        std::unique_ptr<QSvgRenderer> svg;
        QImage raster;
        bool isSvg = false;

        void read(const QString &file);
        bool hasPicture() const;
        QImage pictureAt(const QSize &size) const;
    };

    void drawPicture(QPainter *painter, const QRectF &map, const QImage &picture, bool isSvg) const;
    void request(const QSize &size);
    void startSizing();

    QString path;
    Source source;
    QImage sized;
    std::function<void()> ready;

    // On screen only: what the sizing thread hands over, under the lock.
    struct Sizing;
    std::shared_ptr<Sizing> sizing;
};
