#pragma once

#include <functional>

// The start of the process's background threads, held back while the window makes its first
// frame. Calculation workers and image page writers started while the first page is built run
// beside the GUI thread on the same few cores and lengthen the wait for the window, though the
// first frame needs none of their results (what they make is shown in a later frame anyway).
// The program holds them before it builds its window and lets them go at its first frame; where
// nothing holds them (tests, tools), every start runs at once.
//
// GUI thread only. What waits runs on the GUI thread when the hold ends, in the order it came.
class ThreadsAfterFirstFrame
{
public:
    // From now on, starts wait for release().
    static void hold();
    // Runs the starts that waited, and every later one at once.
    static void release();
    // Runs the start now, or at release() while held. The start must not rely on anything that
    // may be gone by then without checking it.
    static void runWhenFree(std::function<void()> start);
};
