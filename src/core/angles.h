#pragma once

#include <cmath>
#include <numbers>

// Angles in degrees, as the rooms about the real sky use them (ephemeris.cpp, moons.cpp,
// vsop87.cpp, the sky's rooms and the sky view): the trigonometry of degrees and the wrapping
// of an angle into a turn.

constexpr double Pi = std::numbers::pi;
constexpr double DegreesPerRadian = 180.0 / Pi;

inline double Rad(double degrees) { return degrees / DegreesPerRadian; }
inline double SinD(double degrees) { return std::sin(Rad(degrees)); }
inline double CosD(double degrees) { return std::cos(Rad(degrees)); }
inline double Atan2D(double y, double x) { return std::atan2(y, x) * DegreesPerRadian; }
// The arcsine of a value that rounding may have carried just past 1.
inline double AsinD(double v) {
    return std::asin(v < -1.0 ? -1.0 : v > 1.0 ? 1.0 : v) * DegreesPerRadian;
}

// Into [0, 360): fmod of a tiny negative value can round up to 360 itself.
inline double Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}
// Into [-180, 180).
inline double Wrap180(double degrees) { return Wrap360(degrees + 180.0) - 180.0; }
