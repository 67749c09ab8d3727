#pragma once

#include <QElapsedTimer>
#include <QTest>

// Waits, with the event loop turning, until what `look()` sees stays the same over three looks
// 50 ms apart: animations step with the clock once a frame, so a look that no longer changes
// is one nothing changes any more. False when it keeps changing for `patienceMs`. GUI thread.
template <typename Look>
bool lookSettles(Look look, int patienceMs)
{
    auto last = look();
    int sameLooks = 0;
    QElapsedTimer sinceLook;
    sinceLook.start();
    return QTest::qWaitFor(
        [&] {
            if (sinceLook.elapsed() < 50)
                return false;
            sinceLook.restart();
            auto now = look();
            sameLooks = now == last ? sameLooks + 1 : 0;
            last = std::move(now);
            return sameLooks >= 3;
        },
        patienceMs);
}
