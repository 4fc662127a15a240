#include "skyframe.h"

#include "calendar.h"

// The rotations of the sky from the mean equator and equinox of J2000, where the ephemeris
// gives its places, to the true equator and equinox of the date, and the Earth's turning under
// them.
//
// Index
//   1. The nutation and the mean obliquity of the date (Meeus, chapter 22).
//   2. The precession from J2000 to the date and back (IAU 1976, Meeus eq. 21.3).
//   3. The mean sidereal time at Greenwich (IAU 1982, Meeus eq. 12.4).

// ---- 1. Nutation ---------------------------------------------------------------------------

TNutation NutationAt(double T) {
    const double omega = 125.04452 - 1934.136261 * T;
    const double L = 280.4665 + 36000.7698 * T;
    const double Lp = 218.3165 + 481267.8813 * T;
    TNutation n;
    n.Longitude =
        (-17.20 * SinD(omega) - 1.32 * SinD(2 * L) - 0.23 * SinD(2 * Lp) + 0.21 * SinD(2 * omega)) /
        3600.0;
    n.Obliquity =
        (9.20 * CosD(omega) + 0.57 * CosD(2 * L) + 0.10 * CosD(2 * Lp) - 0.09 * CosD(2 * omega)) /
        3600.0;
    n.MeanObliquity = (84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T) / 3600.0;
    return n;
}

// ---- 2. Precession -------------------------------------------------------------------------

namespace {

struct TPrecession {
    double Zeta, Z, Theta;
};

TPrecession PrecessionAngles(double T) {
    const double T2 = T * T, T3 = T2 * T;
    return {(2306.2181 * T + 0.30188 * T2 + 0.017998 * T3) / 3600.0,
            (2306.2181 * T + 1.09468 * T2 + 0.018203 * T3) / 3600.0,
            (2004.3109 * T - 0.42665 * T2 - 0.041833 * T3) / 3600.0};
}

}  // namespace

TVector PrecessToDate(const TVector& v, double T) {
    const TPrecession p = PrecessionAngles(T);
    return R3(R2(R3(v, -p.Zeta), p.Theta), -p.Z);
}

TVector PrecessFromDate(const TVector& v, double T) {
    const TPrecession p = PrecessionAngles(T);
    return R3(R2(R3(v, p.Z), -p.Theta), p.Zeta);
}

// ---- 3. Sidereal time ----------------------------------------------------------------------

double MeanSiderealTime(double jdUt) {
    const double T = (jdUt - J2000Jd) / DaysPerCentury;
    return Wrap360(280.46061837 + 360.98564736629 * (jdUt - J2000Jd) + 0.000387933 * T * T -
                   T * T * T / 38710000.0);
}
