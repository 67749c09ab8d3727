#pragma once

#include <QtGlobal>

// Step kinds of the ephemeris table and graphs: 0 one hour, 1 one day, 2 one week, 3 thirty days,
// 4 one hundred and eighty days, 5 three hundred and sixty-five days. Any other kind is a step of
// 0 seconds, which makes no moment at all.
constexpr qint64 ephemerisStepSeconds(int typeStep)
{
    switch (typeStep) {
    case 0: return 3600;
    case 1: return 86400;
    case 2: return 604800;
    case 3: return 2592000;
    case 4: return 15552000;
    case 5: return 31536000;
    default: return 0;
    }
}
