#include "ChartItemDrawing.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QPainter>
#include <QRunnable>
#include <QThreadPool>

namespace ChartItemDrawing {

namespace {
QThreadPool *pool = nullptr;

// The thread ends with the application, while the font caches it holds can still go.
void endDrawingThread()
{
    delete pool;
    pool = nullptr;
}

QThreadPool &drawingThread()
{
    if (!pool) {
        pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        pool->setExpiryTimeout(-1);
        qAddPostRoutine(endDrawingThread);
    }
    return *pool;
}
} // namespace

void drawOffThread(QPainter *painter, const std::function<void(QPainter *)> &draw)
{
    QEventLoop loop;
    bool done = false;
    drawingThread().start(QRunnable::create([&] {
        painter->save();
        draw(painter);
        painter->restore();
        QMetaObject::invokeMethod(&loop, [&] {
            done = true;
            loop.quit();
        }, Qt::QueuedConnection);
    }));
    // Not cut short by a render that is abandoned: the view and the painter must outlive the drawing.
    while (!done)
        loop.exec();
}

}
