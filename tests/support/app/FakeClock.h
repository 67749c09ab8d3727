#pragma once

#include "Clock.h"

#include <QList>

// A clock that stands still until the test moves it on; its timers fire only then, each at
// its own moment, so timer-driven code is tested without waiting.
class FakeClock final : public Clock
{
public:
    explicit FakeClock(const QDateTime &startUtc);
    ~FakeClock() override;

    QDateTime currentUtc() const override;
    std::unique_ptr<ClockTimer> createTimer() override;

    // Milliseconds since the start.
    qint64 elapsed() const { return now; }
    // Moves the time on by msec, firing every timer that falls due on the way, in time order.
    void advance(qint64 msec);

private:
    class Timer;

    QDateTime start;
    qint64 now = 0;
    QList<Timer *> timers;
};
