/*
 * Draws a map background from a file, either directly or with the reading and scaling moved to a
 * worker thread. Without a Sizing block, setFile() reads the file at once and draw() scales it in
 * place, keeping the result in `sized`. With one, setFile() only notes the path: draw() compares
 * what the worker has made with what is needed, paints what it can and files a request. The worker
 * loops until the newest request is met and then ends, and a later request starts a new thread.
 * The two sides meet only in Sizing, under its lock.
 */
#include "MapBackground.h"

#include <QFileInfo>
#include <QMutexLocker>
#include <QPainter>
#include <QSvgRenderer>
#include <QThread>

// The sizing thread's side: its source, the request waiting behind the running one, and the
// newest picture made.
struct MapBackground::Sizing
{
    // Guards the fields below except `source`, which the sizing thread reads and changes without
    // the lock, since the painting side doesn't touch it.
    QMutex lock;
    Source source;
    QThread *thread = nullptr;
    // Set under the lock before a thread is started, and cleared by the loop under the same lock
    // in which it finds nothing left to do. A new request is therefore either seen by the running
    // loop or starts a thread of its own.
    bool running = false;
    bool stopped = false;
    // The newest request: file and size.
    QString wantedPath;
    QSize wantedSize;
    // Made for madePath at madeSize.
    QImage made;
    QString madePath;
    QSize madeSize;
    bool madeIsSvg = false;
};

// Drops the old picture first, so a failed load leaves nothing rather than the previous file's
// picture. isSvg follows the suffix alone and is set even when the SVG turns out invalid.
void MapBackground::Source::read(const QString &file)
{
    path = file;
    svg.reset();
    raster = QImage();
    isSvg = QFileInfo(file).suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0;
    if (isSvg) {
        auto renderer = std::make_unique<QSvgRenderer>(file);
        if (renderer->isValid())
            svg = std::move(renderer);
    } else {
        raster.load(file);
    }
}

bool MapBackground::Source::hasPicture() const
{
    return svg || !raster.isNull();
}

// An SVG is rendered afresh onto a transparent image, a raster is stretched without keeping its
// proportions. Without a picture the result is a null image, which draw() takes as nothing to
// paint.
QImage MapBackground::Source::pictureAt(const QSize &size) const
{
    if (svg) {
        QImage picture(size, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        svg->render(&painter, QRectF(QPointF(0, 0), size));
        return picture;
    }
    if (raster.isNull())
        return {};
    return raster.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

MapBackground::MapBackground() = default;

MapBackground::~MapBackground()
{
    stop();
}

// Clearing the wanted path makes the loop end at its next check, and `stopped` makes request()
// refuse new work. The wait happens outside the lock, because the thread needs that lock to store
// its picture and to leave the loop; waiting inside would deadlock.
void MapBackground::stop()
{
    if (!sizing)
        return;
    QThread *thread = nullptr;
    {
        QMutexLocker locked(&sizing->lock);
        thread = sizing->thread;
        sizing->thread = nullptr;
        sizing->wantedPath.clear();
        sizing->wantedSize = QSize();
        sizing->stopped = true;
    }
    if (thread) {
        thread->wait();
        delete thread;
    }
}

void MapBackground::drawInBackground(std::function<void()> readyCall)
{
    ready = std::move(readyCall);
    if (!sizing)
        sizing = std::make_shared<Sizing>();
}

void MapBackground::setFile(const QString &newPath)
{
    if (newPath == path)
        return;
    path = newPath;
    sized = QImage();
    if (!sizing)
        source.read(path);
}

bool MapBackground::hasPicture() const
{
    return source.hasPicture();
}

// The size is cut to whole pixels, so 800.6 and 800.2 wide count as the same size and make no new
// picture. A file that can't be read is still recorded as made for its path and size, so repaints
// don't ask for it again and again.
void MapBackground::draw(QPainter *painter, const QRectF &map)
{
    const QSize size(static_cast<int>(map.width()), static_cast<int>(map.height()));
    if (size.isEmpty())
        return;
    if (!sizing) {
        if (!source.hasPicture())
            return;
        if (sized.size() != size)
            sized = source.pictureAt(size);
        drawPicture(painter, map, sized, source.isSvg);
        return;
    }
    QImage picture;
    bool isSvg = false;
    bool current = false;
    {
        QMutexLocker locked(&sizing->lock);
        picture = sizing->made;
        isSvg = sizing->madeIsSvg;
        current = sizing->madePath == path && sizing->madeSize == size;
        // A picture of another file is not shown while the chosen one is made.
        if (sizing->madePath != path)
            picture = QImage();
    }
    if (!current)
        request(size);
    if (picture.isNull())
        return;
    if (picture.size() != size)
        picture = picture.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    drawPicture(painter, map, picture, isSvg);
}

void MapBackground::drawPicture(QPainter *painter, const QRectF &map, const QImage &picture, bool isSvg) const
{
    const int width = picture.width();
    const int height = picture.height();
    if (!isSvg) {
        painter->drawImage(QRectF(map.left(), map.top(), width, height), picture, QRectF(0, 0, width, height));
        return;
    }
    // For a map 700 wide the shift is 20: picture columns 0 to 680 land at 20 to 700, and columns
    // 680 to 700 fill the strip from 0 to 20.
    const double shift = map.width() / 35.0;
    painter->drawImage(QRectF(map.left() + shift, map.top(), width - shift, height), picture,
                       QRectF(0, 0, width - shift, height));
    painter->drawImage(QRectF(map.left(), map.top(), shift, height), picture, QRectF(width - shift, 0, shift, height));
}

void MapBackground::request(const QSize &size)
{
    QMutexLocker locked(&sizing->lock);
    if (sizing->stopped || (sizing->wantedPath == path && sizing->wantedSize == size))
        return;
    sizing->wantedPath = path;
    sizing->wantedSize = size;
    if (!sizing->running) {
        sizing->running = true;
        // startSizing() takes this same lock, which is not recursive, so it has to be released
        // first.
        locked.unlock();
        startSizing();
    }
}

// One thread at a time works through the requests until the newest is made.
void MapBackground::startSizing()
{
    // The thread holds its own reference to the shared state and its own copy of the callback, so
    // it doesn't reach through this object while it runs.
    const std::shared_ptr<Sizing> shared = sizing;
    const std::function<void()> call = ready;
    QThread *previous = nullptr;
    QThread *thread = QThread::create([shared, call] {
        for (;;) {
            QString wantedPath;
            QSize wantedSize;
            {
                QMutexLocker locked(&shared->lock);
                if (shared->wantedPath.isEmpty()
                    || (shared->madePath == shared->wantedPath && shared->madeSize == shared->wantedSize)) {
                    shared->running = false;
                    return;
                }
                wantedPath = shared->wantedPath;
                wantedSize = shared->wantedSize;
            }
            if (shared->source.path != wantedPath)
                shared->source.read(wantedPath);
            const QImage picture = shared->source.pictureAt(wantedSize);
            {
                // The picture is stored even if a newer request came in meanwhile: it can be shown
                // stretched, and the next turn of the loop makes the newer one.
                QMutexLocker locked(&shared->lock);
                shared->made = picture;
                shared->madePath = wantedPath;
                shared->madeSize = wantedSize;
                shared->madeIsSvg = shared->source.isSvg;
            }
            if (call)
                call();
        }
    });
    {
        QMutexLocker locked(&sizing->lock);
        previous = sizing->thread;
        sizing->thread = thread;
    }
    // The thread before has ended its loop (running was false): only its end is waited for.
    if (previous) {
        previous->wait();
        delete previous;
    }
    thread->start();
}
