#pragma once

#include <QEventLoop>
#include <QObject>

// Waits for a report view's calculation: a nested event loop on the GUI thread that ends at the
// view's finish signal or when the time limit has passed, whichever comes first. While it runs
// the thread keeps processing events (worker results, timers, input, repaints).
// A render that is no longer wanted ends all waits at once (abandonRunning).
// Lives on the stack of one chart-item paint, GUI thread; the view is borrowed and must outlive it.
class ChartItemWait : public QObject
{
    Q_OBJECT
public:
    // Connect before the view's calculation is started, so that no finish is missed.
    template<typename View, typename Signal>
    ChartItemWait(View *view, Signal finished)
    {
        connect(view, finished, this, &ChartItemWait::finish);
    }

    ~ChartItemWait() override;

    // Runs the loop unless the view has already reported; true when it reported in time.
    bool run(int limitMs);

    // Multiplies every time limit; tests of views that never answer shorten the waits with it.
    static void setTimeScale(double scale);
    // The render these waits belong to is no longer wanted: every running wait ends now without
    // a result, and later ones do not wait, until resumeWaiting().
    static void abandonRunning();
    static void resumeWaiting();

private:
    void finish();

    QEventLoop loop;
    bool finished = false;
};
