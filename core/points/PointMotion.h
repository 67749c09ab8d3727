#pragma once

// How fast the longitude of a chart point can change, for searches that skip the moments at
// which nothing they look for can have changed.
namespace PointMotion {

// Degrees a day, with room to spare (the Moon reaches 15.4, Mercury 2.2, the mean node 0.053).
// Infinite for a point without a bound.
double fastestDegreesPerDay(int id);

} // namespace PointMotion
