#pragma once

#include <QDateTime>

#include <memory>

class ClockTimer;

// Where the present moment and the timers come from.
class Clock
{
public:
    virtual ~Clock() = default;

    // The present moment in UTC.
    virtual QDateTime currentUtc() const = 0;
    // A stopped timer running on this clock; the caller owns it.
    virtual std::unique_ptr<ClockTimer> createTimer() = 0;

    // The computer's own time with Qt's timers. GUI thread only.
    static Clock &system();
};
