/*
 * Implements Clock with the computer's time and wraps QTimer as a ClockTimer, passing its timeout
 * on signal to signal.
 */
#include "SystemClock.h"

#include "ClockTimer.h"

#include <QTimer>

namespace {

class QtClockTimer final : public ClockTimer
{
public:
    QtClockTimer()
    {
        connect(&timer, &QTimer::timeout, this, &ClockTimer::timeout);
    }

    void start(int msec) override { timer.start(msec); }
    void stop() override { timer.stop(); }
    bool isActive() const override { return timer.isActive(); }
    int interval() const override { return timer.interval(); }

private:
    QTimer timer;
};

} // namespace

QDateTime SystemClock::currentUtc() const
{
    return QDateTime::currentDateTimeUtc();
}

std::unique_ptr<ClockTimer> SystemClock::createTimer()
{
    return std::make_unique<QtClockTimer>();
}

Clock &Clock::system()
{
    // Built on the first call and kept until the program ends; callers hold a reference and do not
    // own it.
    static SystemClock clock;
    return clock;
}
