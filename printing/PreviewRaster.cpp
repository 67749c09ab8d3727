#include "PreviewRaster.h"

#include "PreviewPainter.h"

#include <QPainter>
#include <QRunnable>

PreviewRaster::PreviewRaster(QObject *parent)
    : QObject(parent), generation(std::make_shared<QAtomicInteger<quint64>>(0))
{
    worker.setMaxThreadCount(1);
    // The page is left for long stretches: an idle worker ends soon rather than holding its
    // stack and memory arena; starting a thread costs far less than drawing a sheet.
    worker.setExpiryTimeout(idleWorkerMs);
}

PreviewRaster::~PreviewRaster()
{
    cancel();
    worker.waitForDone();
}

void PreviewRaster::request(const QStringList &pageFiles, const QList<LayoutRenderer::Page> &pages, const QSize &size,
                            qreal devicePixelRatio, double edge)
{
    const quint64 mine = ++*generation;
    pending = true;
    const std::shared_ptr<QAtomicInteger<quint64>> newest = generation;
    // The worker copies the pages it draws (a long recording takes a while to copy), and only
    // for the newest request.
    worker.start(QRunnable::create([this, newest, mine, pageFiles, shared = pages, size, devicePixelRatio, edge] {
        if (newest->loadAcquire() != mine || size.isEmpty())
            return;
        const QList<LayoutRenderer::Page> pages = LayoutRenderer::separateCopies(shared);
        QImage image(size, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(devicePixelRatio);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            const QRectF area(QPointF(0, 0), QSizeF(size) / devicePixelRatio);
            if (pages.isEmpty())
                PreviewPainter::paint(&painter, pageFiles, area, edge);
            else
                PreviewPainter::paint(&painter, pages, area, edge);
        }
        // Handed to the GUI thread; a raster deleted meanwhile never gets it (its pending
        // events go with it, and the destructor waits for this job).
        QMetaObject::invokeMethod(this, [this, newest, mine, image] {
            if (newest->loadAcquire() != mine)
                return;
            pending = false;
            finished = image;
            emit ready();
        }, Qt::QueuedConnection);
    }));
}

void PreviewRaster::cancel()
{
    ++*generation;
    pending = false;
}

void PreviewRaster::clear()
{
    cancel();
    finished = QImage();
}
