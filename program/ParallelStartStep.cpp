#include "ParallelStartStep.h"

ParallelStartStep::ParallelStartStep(std::function<void()> step)
    : worker(std::move(step))
{
}

ParallelStartStep::~ParallelStartStep()
{
    worker.join();
}
