#include "ChartItemWait.h"

#include <QTimer>

#include <cmath>

namespace {
double timeScale = 1.0;
}

bool ChartItemWait::run(int limitMs)
{
    if (finished)
        return true;
    QTimer timer;
    timer.setSingleShot(true);
    connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(int(std::lround(limitMs * timeScale)));
    loop.exec();
    return finished;
}

void ChartItemWait::setTimeScale(double scale)
{
    timeScale = scale;
}

void ChartItemWait::finish()
{
    finished = true;
    loop.quit();
}
