#include "ThreadsAfterFirstFrame.h"

#include <vector>

namespace {

struct HeldThreadStarts
{
    bool held = false;
    std::vector<std::function<void()>> waiting;
};

HeldThreadStarts &heldThreadStarts()
{
    static HeldThreadStarts starts;
    return starts;
}

} // namespace

void ThreadsAfterFirstFrame::hold()
{
    heldThreadStarts().held = true;
}

void ThreadsAfterFirstFrame::release()
{
    HeldThreadStarts &starts = heldThreadStarts();
    starts.held = false;
    // A start may itself start another thread: that one runs at once, the list is not touched.
    const std::vector<std::function<void()>> waiting = std::move(starts.waiting);
    starts.waiting.clear();
    for (const std::function<void()> &start : waiting)
        start();
}

void ThreadsAfterFirstFrame::runWhenFree(std::function<void()> start)
{
    HeldThreadStarts &starts = heldThreadStarts();
    if (starts.held)
        starts.waiting.push_back(std::move(start));
    else
        start();
}
