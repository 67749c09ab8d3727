/*
 * Looks up a fixed bound by point id; ids without a case, such as 25 and 26, get infinity, which
 * rules out no change.
 */
#include "PointMotion.h"

#include <limits>

namespace PointMotion {

double fastestDegreesPerDay(int id)
{
    switch (id) {
    case 0: return 1.1;
    case 1: return 16.5;
    case 2: return 2.5;
    case 3: return 1.4;
    case 4: return 0.9;
    case 5: return 0.3;
    case 6: return 0.15;
    case 7: return 0.08;
    case 8:
    case 9: return 0.05;
    case 10:
    case 24: return 0.06;
    case 12: return 0.12;
    default: return std::numeric_limits<double>::infinity();
    }
}

} // namespace PointMotion
