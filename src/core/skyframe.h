#pragma once

#include <cmath>

#include "angles.h"
#include "calendar.h"
#include "places.h"
#include "sky.h"

// What the sky's rooms share (sky.cpp, skyframe.cpp, riseset.cpp, skywords.cpp) besides the
// angles of angles.h: vectors in the frames of the ecliptic and the equator, the rotations
// between them and the place of a body seen from a town. Only those rooms include it.
//
// Index
//   1. Vectors and rotations.
//   2. The precession, the nutation and the sidereal time (skyframe.cpp).
//   3. From the place (sky.cpp).

// ---- 1. Vectors and rotations --------------------------------------------------------------

struct TVector {
    double X = 0.0, Y = 0.0, Z = 0.0;
    TVector operator-(const TVector& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    TVector operator*(double k) const { return {X * k, Y * k, Z * k}; }
    double Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }
};

inline TVector FromSpherical(double longitude, double latitude, double r) {
    return {r * CosD(latitude) * CosD(longitude), r * CosD(latitude) * SinD(longitude),
            r * SinD(latitude)};
}

// The rotations of the coordinate frame about its axes by an angle, as the Explanatory
// Supplement to the Astronomical Almanac writes them: R1, R2 and R3.
inline TVector R1(const TVector& v, double a) {
    const double c = CosD(a), s = SinD(a);
    return {v.X, c * v.Y + s * v.Z, -s * v.Y + c * v.Z};
}
inline TVector R2(const TVector& v, double a) {
    const double c = CosD(a), s = SinD(a);
    return {c * v.X - s * v.Z, v.Y, s * v.X + c * v.Z};
}
inline TVector R3(const TVector& v, double a) {
    const double c = CosD(a), s = SinD(a);
    return {c * v.X + s * v.Y, -s * v.X + c * v.Y, v.Z};
}

// ---- 2. Precession, nutation, sidereal time ------------------------------------------------

// The nutation's largest terms, good to half an arcsecond, and the mean obliquity of the
// ecliptic of the date (J. Meeus, "Astronomical Algorithms", 2nd ed., chapter 22).
struct TNutation {
    double Longitude = 0.0;      // delta psi
    double Obliquity = 0.0;      // delta epsilon
    double MeanObliquity = 0.0;  // epsilon 0
};
TNutation NutationAt(double T);

// The ecliptic of the date seen from the place at one moment, point by point: the nutation
// and the sidereal time taken once for all its points.
class TEclipticView {
public:
    TEclipticView(double jdUt, const TPlace& place);
    // As EclipticHorizontal(longitude, jdUt, place).
    THorizontal At(double longitude) const;

private:
    TNutation nutation_;
    double siderealTime_;
    TPlace place_;
};

// From the mean equator and equinox of J2000 to those of the date: the precession angles zeta,
// z and theta of IAU 1976 (Lieske et al. 1977; Meeus eq. 21.3).
TVector PrecessToDate(const TVector& v, double T);
// And back, from the mean equator and equinox of the date to those of J2000.
TVector PrecessFromDate(const TVector& v, double T);

// The mean sidereal time at Greenwich (Meeus eq. 12.4, IAU 1982) in degrees.
double MeanSiderealTime(double jdUt);

// ---- 3. From the place ---------------------------------------------------------------------

// A body's place seen from a town at a UT moment: altitude and azimuth, and the hour angle
// that finds its culmination.
struct TTopocentric {
    THorizontal Horizontal;
    double HourAngle = 0.0;  // in (-180, 180], negative east of the meridian
};
TTopocentric TopocentricAt(TSkyBody body, double jdUt, const TPlace& place);
