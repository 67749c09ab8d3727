/*
 * Keeps a process-wide set of the waits whose loops are running, so that one call can end them
 * all, and a time scale and an abandon flag that each new wait consults.
 */
#include "ChartItemWait.h"

#include <QTimer>

#include <cmath>

#include <QSet>

namespace {
double timeScale = 1.0;
bool abandoning = false;
QSet<ChartItemWait *> &runningWaits()
{
    static QSet<ChartItemWait *> waits;
    return waits;
}
} // namespace

ChartItemWait::~ChartItemWait()
{
    runningWaits().remove(this);
}

bool ChartItemWait::run(int limitMs)
{
    if (finished)
        return true;
    if (abandoning)
        return false;
    runningWaits().insert(this);
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(int(std::lround(limitMs * timeScale)));
    loop.exec();
    runningWaits().remove(this);
    // Finish, timeout and abandonment all end the loop alike; only this flag tells them apart.
    return finished;
}

void ChartItemWait::setTimeScale(double scale)
{
    timeScale = scale;
}

void ChartItemWait::abandonRunning()
{
    abandoning = true;
    for (ChartItemWait *wait : runningWaits())
        wait->loop.quit();
}

void ChartItemWait::resumeWaiting()
{
    abandoning = false;
}

void ChartItemWait::finish()
{
    finished = true;
    loop.quit();
}
