#pragma once

#include "LayoutRenderer.h"

#include <QAtomicInteger>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSize>
#include <QStringList>
#include <QThreadPool>

#include <memory>

// Draws the print page's preview, the sheets of a layout's cached pages (SVG files) or of a render
// that was not cached, into an image on a worker thread, so that the page's paint on the GUI
// thread only copies finished pixels. A newer request supersedes an older one: a request not yet
// started is skipped and the result of an older one is dropped; cancel() drops whatever runs.
// Lives on the GUI thread and owns its one worker, a thread that ends when idle a while; the
// worker makes separate copies of the pages handed over and draws those: the caller may drop its
// own meanwhile, but must not play or paint on them until the drawing has begun.
class PreviewRaster : public QObject
{
    Q_OBJECT
public:
    // How long an idle worker thread lasts before it ends (ms); the print page's other worker
    // ends as soon.
    static constexpr int idleWorkerMs = 2000;

    explicit PreviewRaster(QObject *parent = nullptr);
    ~PreviewRaster() override;

    // The preview of the page files (or, when pages is not empty, of those pages) at size device
    // pixels (dpr device pixels per unit), edge as PreviewPainter takes it.
    void request(const QStringList &pageFiles, const QList<LayoutRenderer::Page> &pages, const QSize &size,
                 qreal devicePixelRatio, double edge);
    // The running and waiting requests are no longer wanted; the image shown so far stays.
    void cancel();
    // Forgets the image shown so far (the page was left, its pixels are not kept).
    void clear();
    // Whether a request is still being drawn.
    bool isPending() const { return pending; }
    // The latest finished preview; null before the first.
    QImage image() const { return finished; }

signals:
    // A newer preview is in image().
    void ready();

private:
    QThreadPool worker;
    // Counts the requests; a result is taken only from the newest.
    std::shared_ptr<QAtomicInteger<quint64>> generation;
    bool pending = false;
    QImage finished;
};
