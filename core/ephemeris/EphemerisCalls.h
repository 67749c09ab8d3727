#pragma once

#include <QDateTime>

// Direct calls into the ephemeris library for the operations that keep the calculation mutex for
// a whole run (a return search makes thousands of calls). The caller holds the mutex; nothing
// here takes it.
namespace EphemerisCalls {

// Julian day in UT of a moment (milliseconds dropped, like every Julian day of the facade).
double julianDay(const QDateTime &moment);

// Ecliptic position and speed (longitude, latitude, distance, then their speeds) at UT + delta T.
// A failure is logged as "Error: " with the library's text; values then are what the library left.
void eclipticPosition(double julianDayUt, int body, double result[6]);

// True equatorial position of date (right ascension, declination, distance, then their speeds) at
// UT + delta T, failures logged as for the ecliptic position.
void equatorialPosition(double julianDayUt, int body, double result[6]);

// Greenwich apparent sidereal time at a moment in UT, in degrees 0-360.
double apparentSiderealDegrees(double julianDayUt);

} // namespace EphemerisCalls
