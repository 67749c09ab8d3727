/*
 * Runs the given function on a std::thread that is joined at destruction.
 */
#include "ParallelStartStep.h"

#include <utility>

ParallelStartStep::ParallelStartStep(std::function<void()> step)
    : worker(std::move(step))
{
}

ParallelStartStep::~ParallelStartStep()
{
    worker.join();
}
