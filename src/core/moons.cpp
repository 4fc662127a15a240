#include "moons.h"

#include <cmath>
#include <initializer_list>
#include <numbers>

#include "calendar.h"

// Index
//   1. Frames: a direction in a plane's own frame brought to the ecliptic of J2000.
//   2. Jupiter's four: JPL's mean elements, precessing ellipses on their Laplace planes.
//   3. Saturn's: the theory of the satellites of Saturn in Meeus's book, chapter 46.
//   4. Uranus's: the mean longitudes of the theory GUST86.
//   5. Charon and Triton: the rotation models of the IAU.

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double DegreesPerRadian = 180.0 / Pi;
// The obliquity of the ecliptic at J2000, 84381.448 arcseconds (IAU 1976, as used by the JPL
// ephemerides' ICRF-to-ecliptic rotation).
constexpr double ObliquityJ2000 = 84381.448 / 3600.0;

double Rad(double degrees) { return degrees / DegreesPerRadian; }
double SinD(double degrees) { return std::sin(Rad(degrees)); }
double CosD(double degrees) { return std::cos(Rad(degrees)); }

double Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}

// ---- 1. Frames -----------------------------------------------------------------------------

struct TVector {
    double X = 0.0, Y = 0.0, Z = 0.0;
};

// A point at argument u on an orbit inclined by i to a plane, its node at `node` from the
// plane's x axis: the unit vector in the plane's frame.
TVector OnOrbit(double u, double node, double i) {
    const double cn = CosD(node), sn = SinD(node), ci = CosD(i), si = SinD(i);
    const double cu = CosD(u), su = SinD(u);
    return {cn * cu - sn * su * ci, sn * cu + cn * su * ci, su * si};
}

// A direction given in the frame of a pole (alpha0, delta0) (x to the pole's equator's
// ascending node on the reference equator, z to the pole) in the reference equator's frame.
TVector FromPoleFrame(double alpha0, double delta0, const TVector& v) {
    const double ca = CosD(alpha0), sa = SinD(alpha0);
    const double cd = CosD(delta0), sd = SinD(delta0);
    return {-sa * v.X - sd * ca * v.Y + cd * ca * v.Z, ca * v.X - sd * sa * v.Y + cd * sa * v.Z,
            cd * v.Y + sd * v.Z};
}

// The longitude in the ecliptic of J2000 of a direction in the ICRF (the mean equator and
// equinox of J2000).
double EclipticLongitudeOfIcrf(const TVector& v) {
    const double ye = CosD(ObliquityJ2000) * v.Y + SinD(ObliquityJ2000) * v.Z;
    return Wrap360(std::atan2(ye, v.X) * DegreesPerRadian);
}

// From the mean equator and equinox of B1950 to those of J2000: the rotation of the IAU 1976
// precession between the two epochs (J. H. Lieske, Astronomy and Astrophysics 73, 282, 1979,
// as tabulated in the Explanatory Supplement to the Astronomical Almanac, 1992, 3.591).
TVector IcrfFromB1950(const TVector& v) {
    return {0.9999256782 * v.X - 0.0111820611 * v.Y - 0.0048579477 * v.Z,
            0.0111820610 * v.X + 0.9999374784 * v.Y - 0.0000271765 * v.Z,
            0.0048579479 * v.X - 0.0000271474 * v.Y + 0.9999881997 * v.Z};
}

// ---- 2. Jupiter's four ---------------------------------------------------------------------

// JPL Solar System Dynamics, "Planetary Satellite Mean Orbital Parameters" (sat_elem), the
// Galilean satellites' rows, mean elements referred to the local Laplace planes, epoch
// 1997 Jan. 16.00 TT (JD 2450464.5), solution JUP230: a precessing ellipse fitted to the
// numerically integrated orbit. The angles count from the Laplace plane's ascending node on
// the ICRF equator; the node regresses with period Pnode, and the argument of periapsis
// turns with period Pw. The table gives the periods without their senses: Io's and Europa's
// periapsides are the forced ones of the resonance, locked to their conjunctions with the
// next moon out, and regress at 2 n2 - n1 = 2 n3 - n2 = -0.7395 degrees a day (Lieske's
// E5), which the node's regression and a regressing argument make up; they carry negative
// periods here. Europa's forced eccentricity moves it by up to 1.1 degrees about its mean
// place, Io's by 0.5.
struct TJplElements {
    double e, w, M, i, Node, n;  // -, degrees, degrees per day
    double Pw, PNode;            // years
    double Alpha0, Delta0;       // the Laplace plane's pole in the ICRF
};
constexpr double GalileanEpoch = 2450464.5;
constexpr TJplElements GalileanElements[] = {
    {0.0041, 84.129, 342.021, 0.036, 43.977, 203.4889583, -1.625, 7.420, 268.057, 64.495},
    {0.0094, 88.970, 171.016, 0.466, 219.106, 101.3747242, -1.394, 30.184, 268.084, 64.506},
    {0.0013, 192.417, 317.540, 0.177, 63.552, 50.3176072, 63.549, 132.654, 268.168, 64.543},
    {0.0074, 52.643, 181.408, 0.192, 298.848, 21.5710728, 205.75, 338.82, 268.639, 64.749},
};

// The true anomaly less the mean, to the second order in e.
double EquationOfCentre(double M, double e) {
    return DegreesPerRadian * (2.0 * e * SinD(M) + 1.25 * e * e * SinD(2.0 * M));
}

double JupiterMoon(const TJplElements& g, double jd) {
    const double days = jd - GalileanEpoch;
    const double perYear = 1.0 / 365.25;
    // n is the rate of the mean longitude node + w + M.
    const double node = g.Node - 360.0 / g.PNode * perYear * days;
    const double periapsis = node + g.w + 360.0 / g.Pw * perYear * days;
    const double L = g.Node + g.w + g.M + g.n * days;
    const double u = L + EquationOfCentre(L - periapsis, g.e) - node;
    return EclipticLongitudeOfIcrf(FromPoleFrame(g.Alpha0, g.Delta0, OnOrbit(u, node, g.i)));
}

// ---- 3. Saturn's ---------------------------------------------------------------------------

// J. Meeus, "Astronomical Algorithms", 2nd ed., chapter 46, after G. Dourneau's theory and
// D. Harper and D. B. Taylor (Astronomy and Astrophysics 268, 326, 1993): each moon's
// longitude lambda in its orbit, the orbit's inclination gamma and node Omega on Saturn's
// equator, counted from the node of that equator on the ecliptic of B1950 (at 168.8112
// degrees, inclined 28.0817 degrees). Tethys carries its libration in the resonance with
// Mimas (2.06 degrees, 70 years), Titan the largest terms of the Sun and of its own
// eccentricity.
struct TSaturnOrbit {
    double Lambda, Gamma, Omega;  // degrees
};

constexpr double SaturnEquatorNode = 168.8112;
constexpr double SaturnEquatorTilt = 28.0817;

// The mean elements an orbit on the ecliptic of B1950 (lambda', periapsis p, eccentricity e,
// node Omega, inclination i) turned into Saturn's equator, as in Meeus's subroutine.
TSaturnOrbit FromEclipticOrbit(double lambdaP, double p, double e, double Omega, double i) {
    const double M = lambdaP - p;
    const double C = EquationOfCentre(M, e);
    const double g = Omega - SaturnEquatorNode;
    const double a1 = SinD(i) * SinD(g);
    const double a2 = CosD(SaturnEquatorTilt) * SinD(i) * CosD(g) - SinD(SaturnEquatorTilt) * CosD(i);
    const double gamma = std::asin(std::hypot(a1, a2)) * DegreesPerRadian;
    const double u = std::atan2(a1, a2) * DegreesPerRadian;
    const double h = CosD(SaturnEquatorTilt) * SinD(i) - SinD(SaturnEquatorTilt) * CosD(i) * CosD(g);
    const double psi = std::atan2(SinD(SaturnEquatorTilt) * SinD(g), h) * DegreesPerRadian;
    return {lambdaP + C + u - g - psi, gamma, SaturnEquatorNode + u};
}

TSaturnOrbit SaturnMoon(int moon, double jd) {
    const double t1 = jd - 2411093.0;
    const double t2 = t1 / 365.25;
    const double t3 = (jd - 2433282.423) / 365.25 + 1950.0;
    const double t4 = jd - 2411368.0;
    const double t5 = t4 / 365.25;
    const double t7 = (jd - 2415020.0) / 36525.0;
    const double W0 = 5.095 * (t3 - 1866.39);
    const double W1 = 74.4 + 32.39 * t2;
    const double W2 = 134.3 + 92.62 * t2;
    const double W3 = 42.0 - 0.5118 * t5;
    const double W4 = 276.59 + 0.5118 * t5;
    switch (moon) {
        case 5:  // Tethys
            return {285.306 + 190.69791226 * t1 + 2.063 * SinD(W0) + 0.03409 * SinD(3 * W0) +
                        0.001015 * SinD(5 * W0),
                    1.0976, 111.33 - 72.2441 * t2};
        case 6: {  // Dione
            const double L = 254.712 + 131.53493193 * t1 - 0.0215 * SinD(W1) - 0.01733 * SinD(W2);
            const double M = L - (174.8 + 30.82 * t2);
            return {L + 0.24717 * SinD(M) + 0.00033 * SinD(2 * M), 0.0139, 232.0 - 30.27 * t2};
        }
        case 7: {  // Rhea
            const double pp = 342.7 + 10.057 * t2;
            const double a1 = 0.000265 * SinD(pp) + 0.001 * SinD(W4);
            const double a2 = 0.000265 * CosD(pp) + 0.001 * CosD(W4);
            const double N = 345.0 - 10.057 * t2;
            return FromEclipticOrbit(359.244 + 79.6900472 * t1 + 0.086754 * SinD(N),
                                     std::atan2(a1, a2) * DegreesPerRadian, std::hypot(a1, a2),
                                     168.8034 + 0.736936 * SinD(N) + 0.041 * SinD(W3),
                                     28.0362 + 0.346898 * CosD(N) + 0.0193 * CosD(W3));
        }
        default: {  // Titan
            const double W5 = 267.2635 + 1222.1136 * t7;
            const double W6 = 175.4762 + 1221.5515 * t7;
            const double W7 = 2.4891 + 0.002435 * t7;
            const double W8 = 113.35 - 0.2597 * t7;
            const double e1 = 0.05589 - 0.000346 * t7;
            const double L = 261.1582 + 22.57697855 * t4 + 0.074025 * SinD(W3);
            const double iP = 27.45141 + 0.295999 * CosD(W3);
            const double OmegaP = 168.66925 + 0.628808 * SinD(W3);
            const double a1 = SinD(W7) * SinD(OmegaP - W8);
            const double a2 = CosD(W7) * SinD(iP) - SinD(W7) * CosD(iP) * CosD(OmegaP - W8);
            const double psi = std::atan2(a1, a2) * DegreesPerRadian;
            const double s = std::hypot(a1, a2);
            constexpr double g0 = 102.8623;
            double g = W4 - OmegaP - psi;
            double varpi = W4;
            for (int k = 0; k < 3; ++k) {
                varpi = W4 + 0.37515 * (SinD(2 * g) - SinD(2 * g0));
                g = varpi - OmegaP - psi;
            }
            const double eP = 0.029092 + 0.00019048 * (CosD(2 * g) - CosD(2 * g0));
            const double q = 2.0 * (W5 - varpi);
            const double b1 = SinD(iP) * SinD(OmegaP - W8);
            const double b2 = CosD(W7) * SinD(iP) * CosD(OmegaP - W8) - SinD(W7) * CosD(iP);
            const double theta = std::atan2(b1, b2) * DegreesPerRadian + W8;
            const double e = eP + 0.002778797 * eP * CosD(q);
            const double p = varpi + 0.159215 * SinD(q);
            const double u = 2 * W5 - 2 * theta + psi;
            const double h = 0.9375 * eP * eP * SinD(q) + 0.1875 * s * s * SinD(2 * (W5 - theta));
            const double lambdaP =
                L - 0.254744 * (e1 * SinD(W6) + 0.75 * e1 * e1 * SinD(2 * W6) + h);
            const double i = iP + 0.031843 * s * CosD(u);
            const double Omega = OmegaP + 0.031843 * s * SinD(u) / SinD(iP);
            return FromEclipticOrbit(lambdaP, p, e, Omega, i);
        }
    }
}

// The theory's angles bring the moon onto the ecliptic of B1950; the general precession of
// the 50 years to J2000 (5029.0966" a century, IAU 1976) moves its longitudes on.
constexpr double PrecessionB1950ToJ2000 = 5029.0966 / 3600.0 * (2451545.0 - 2433282.423) / 36525.0;

double SaturnMoonLongitude(int moon, double jd) {
    const TSaturnOrbit o = SaturnMoon(moon, jd);
    const double u = o.Lambda - o.Omega;
    const double w = o.Omega - SaturnEquatorNode;
    // In Saturn's equator, x to its node on the ecliptic, then onto the ecliptic.
    const double x = CosD(u) * CosD(w) - SinD(u) * CosD(o.Gamma) * SinD(w);
    const double y = SinD(u) * CosD(w) * CosD(o.Gamma) + CosD(u) * SinD(w);
    const double z = SinD(u) * SinD(o.Gamma);
    const double b = CosD(SaturnEquatorTilt) * y - SinD(SaturnEquatorTilt) * z;
    const double longitude = std::atan2(b, x) * DegreesPerRadian + SaturnEquatorNode;
    return Wrap360(longitude + PrecessionB1950ToJ2000);
}

// ---- 4. Uranus's ---------------------------------------------------------------------------

// J. Laskar and R. A. Jacobson, "GUST86, an analytical ephemeris of the Uranian satellites",
// Astronomy and Astrophysics 188, 212 (1987): the mean longitudes at 1980 Jan 1.0 TT (JD
// 2444239.5) and the mean motions, in radians and radians per day, in the frame of Uranus's
// equator whose pole lies at right ascension 76.6067 and declination 15.0322 degrees of
// B1950, the longitudes counted from the node where the equator of B1950 ascends through
// Uranus's, half a turn from the x axis that FromPoleFrame takes. Of each eccentricity only
// the moon's own proper term is kept: e (0.001 to 0.004) with a periapsis that turns at its
// own rate (the theory's phases and frequencies of the proper modes). The inclinations to
// the equator, under 0.4 degrees, and the resonant terms of the longitudes are left out.
// The mean motions fitted to the observations up to 1986 drift from JPL's later
// ephemerides by up to 0.5 degrees a century (Umbriel).
constexpr double GustEpoch = 2444239.5;
constexpr double GustPoleAlpha = 76.6067;
constexpr double GustPoleDelta = 15.0322;
struct TGustMoon {
    int Moon;
    double Lambda0, N;               // radians, radians per day
    double E, Periapsis0, ApseRate;  // -, radians, degrees per year
};
constexpr TGustMoon GustMoons[] = {
    {9, 3098046e-6, 2492952.519e-6, 1211.43e-6, 2.408974, 6.217},   // Ariel
    {11, 2285402e-6, 1516148.111e-6, 4013.06e-6, 2.067774, 2.865},  // Umbriel
    {12, 856359e-6, 721718.509e-6, 1243.57e-6, 0.735131, 2.078},    // Titania
    {13, -915592e-6, 466692.120e-6, 1805.91e-6, 0.426767, 0.386},   // Oberon
};

double UranusMoonLongitude(const TGustMoon& g, double jd) {
    const double days = jd - GustEpoch;
    const double mean = (g.Lambda0 + g.N * days) * DegreesPerRadian;
    const double periapsis = g.Periapsis0 * DegreesPerRadian + g.ApseRate * days / 365.25;
    const double lambda = mean + EquationOfCentre(mean - periapsis, g.E) + 180.0;
    const TVector b1950 = FromPoleFrame(GustPoleAlpha, GustPoleDelta, OnOrbit(lambda, 0.0, 0.0));
    return EclipticLongitudeOfIcrf(IcrfFromB1950(b1950));
}

// ---- 5. Charon and Triton ------------------------------------------------------------------

// Both turn once per orbit, and the rotation models of the IAU Working Group on Cartographic
// Coordinates and Rotational Elements (Archinal et al., Celestial Mechanics and Dynamical
// Astronomy 130:22, 2018; as in NAIF's pck00011.tpc) put each one's prime meridian through
// the mean sub-planet point, so the moon lies opposite its prime meridian seen from the
// planet: the pole (alpha0, delta0) and the meridian angle W, d days from J2000.
double RotationModelLongitude(int moon, double d) {
    double alpha0 = 132.993, delta0 = -6.163, W = 122.695 + 56.3625225 * d;  // Charon
    if (moon == 14) {
        // Triton: its pole circles Neptune's, with the angle N7.
        auto sinSum = [](double angle, std::initializer_list<double> k) {
            double s = 0.0, n = 1.0;
            for (double c : k) s += c * SinD(n++ * angle);
            return s;
        };
        auto cosSum = [](double angle, std::initializer_list<double> k) {
            double s = 0.0, n = 1.0;
            for (double c : k) s += c * CosD(n++ * angle);
            return s;
        };
        const double N7 = 177.85 + 52.316 * d / 36525.0;
        alpha0 = 299.36 - sinSum(N7, {32.35, 6.28, 2.08, 0.74, 0.28, 0.11, 0.07, 0.02, 0.01});
        delta0 = 41.17 + cosSum(N7, {22.55, 2.10, 0.55, 0.16, 0.05, 0.02, 0.01});
        W = 296.53 - 61.2572637 * d +
            sinSum(N7, {22.25, 6.73, 2.05, 0.74, 0.28, 0.11, 0.05, 0.02, 0.01});
    }
    return EclipticLongitudeOfIcrf(FromPoleFrame(alpha0, delta0, {-CosD(W), -SinD(W), 0.0}));
}

}  // namespace

double MoonDirectionLongitude(int moon, double jdTt) {
    if (moon >= 1 && moon <= 4) return JupiterMoon(GalileanElements[moon - 1], jdTt);
    if (moon >= 5 && moon <= 8) return SaturnMoonLongitude(moon, jdTt);
    for (const TGustMoon& g : GustMoons) {
        if (g.Moon == moon) return UranusMoonLongitude(g, jdTt);
    }
    return RotationModelLongitude(moon, jdTt - J2000Jd);
}
