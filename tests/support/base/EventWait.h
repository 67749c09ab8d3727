#pragma once

#include <functional>

namespace EventWait {
// Runs the event loop (deferred deletions included) until done() holds; false on timeout. Wakes
// on every event, unlike QTest::qWaitFor, which sleeps 10 ms between checks and so turns hundreds
// of short worker round trips into minutes.
bool until(const std::function<bool()> &done, int timeoutMs = 20000);
}
