#pragma once

#include <functional>
#include <thread>

// One step of the start whose result the GUI thread needs only later, run on a thread of its own
// meanwhile: by the time the GUI thread comes to need it, it is done, or only the rest is waited
// for. The step must be safe to run alongside the GUI thread's own use of what it prepares.
//
// Made and owned by main() on the GUI thread; the destructor waits for the step to end, so that
// no step outlives what it works on (the application object among them).
class ParallelStartStep
{
public:
    explicit ParallelStartStep(std::function<void()> step);
    ~ParallelStartStep();
    ParallelStartStep(const ParallelStartStep &) = delete;
    ParallelStartStep &operator=(const ParallelStartStep &) = delete;

private:
    std::thread worker;
};
