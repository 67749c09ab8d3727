/*
 * Simulates time with a millisecond counter that moves only in advance, which jumps from one due
 * moment to the next and fires the timer there. Timers enter the clock's list when made and leave
 * it when destroyed. Either side may go first, since a dying clock clears its timers' pointers to
 * it.
 */
#include "FakeClock.h"

#include "ClockTimer.h"

#include <limits>

class FakeClock::Timer final : public ClockTimer
{
public:
    explicit Timer(FakeClock &owner) : clock(&owner) { clock->timers.append(this); }
    ~Timer() override
    {
        if (clock)
            clock->timers.removeOne(this);
    }

    void start(int msec) override
    {
        // A zero interval would fire endlessly within one advance.
        period = qMax(1, msec);
        due = clock->now + period;
        active = true;
    }
    void stop() override { active = false; }
    bool isActive() const override { return active; }
    int interval() const override { return period; }

    void fire()
    {
        // Moved on before the signal, so that a slot calling start or stop has the last word.
        due += period;
        emit timeout();
    }

    FakeClock *clock;
    qint64 due = 0;
    int period = 0;
    bool active = false;
};

FakeClock::FakeClock(const QDateTime &startUtc) : start(startUtc) {}

FakeClock::~FakeClock()
{
    for (Timer *timer : qAsConst(timers))
        timer->clock = nullptr;
}

QDateTime FakeClock::currentUtc() const
{
    return start.addMSecs(now).toUTC();
}

std::unique_ptr<ClockTimer> FakeClock::createTimer()
{
    return std::make_unique<Timer>(*this);
}

void FakeClock::advance(qint64 msec)
{
    const qint64 target = now + msec;
    for (;;) {
        Timer *next = nullptr;
        qint64 nextDue = std::numeric_limits<qint64>::max();
        for (Timer *timer : qAsConst(timers)) {
            // Timers due together fire in order of creation. With periods 300 and 500,
            // advance(1000) fires at 300, 500, 600, 900 and 1000.
            if (timer->active && timer->due <= target && timer->due < nextDue) {
                next = timer;
                nextDue = timer->due;
            }
        }
        if (!next)
            break;
        now = nextDue;
        next->fire();
    }
    now = target;
}
