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

// Runs job on the drawing thread and turns the GUI thread's event loop until it has run.
void runOnDrawingThread(const std::function<void()> &job)
{
    QEventLoop loop;
    bool done = false;
    drawingThread().start(QRunnable::create([&] {
        job();
        QMetaObject::invokeMethod(&loop, [&] {
            done = true;
            loop.quit();
        }, Qt::QueuedConnection);
    }));
    // Not cut short by a render that is abandoned: what the job uses must outlive it.
    while (!done)
        loop.exec();
}
} // namespace

void drawOffThread(QPainter *painter, const std::function<void(QPainter *)> &draw)
{
    runOnDrawingThread([&] {
        painter->save();
        draw(painter);
        painter->restore();
    });
}

bool endOffThread(QPainter *painter)
{
    bool ended = false;
    runOnDrawingThread([&] { ended = painter->end(); });
    return ended;
}

}
