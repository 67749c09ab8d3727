#pragma once

#include "Clock.h"

// The computer's time and Qt's timers (coarse timers, running on the thread that creates them).
class SystemClock final : public Clock
{
public:
    QDateTime currentUtc() const override;
    std::unique_ptr<ClockTimer> createTimer() override;
};
