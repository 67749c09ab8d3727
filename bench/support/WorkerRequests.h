#pragma once

#include "ThreadCreate.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QPointer>

// Runs the event loop until the creator, and with it the worker's thread, is gone.
inline void waitUntilGone(const QPointer<ThreadCreate> &creator)
{
    while (!creator.isNull())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

// One request as a view makes it, once per iteration: a new worker on a new thread, timed until
// the result is in the GUI thread's hands. The teardown that follows is left out of the time.
template <typename Worker, typename Configure>
void timeRequests(benchmark::State &state, Configure configure)
{
    for (auto _ : state) {
        auto *worker = new Worker;
        QPointer<ThreadCreate> creator = new ThreadCreate(worker);
        QEventLoop loop;
        QObject::connect(worker, &Worker::result, &loop, &QEventLoop::quit);
        configure(worker);
        creator->start();
        loop.exec();

        state.PauseTiming();
        waitUntilGone(creator);
        state.ResumeTiming();
    }
}
