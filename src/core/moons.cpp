#include "moons.h"

#include <cmath>
#include <span>

#include "angles.h"
#include "calendar.h"

// Index
//   1. Frames: a direction in a plane's own frame brought to the ecliptic of J2000.
//   2. Jupiter's four: JPL's mean elements, precessing ellipses on their Laplace planes.
//   3. Saturn's: the theory of the satellites of Saturn in Meeus's book, chapter 46.
//   4. Uranus's: the theory GUST86.
//   5. Triton: Jacobson's mean elements on the invariable plane.
//   6. Charon: the rotation model of the IAU.

namespace {

// The obliquity of the ecliptic at J2000, 84381.448 arcseconds (IAU 1976, as used by the JPL
// ephemerides' ICRF-to-ecliptic rotation).
constexpr double ObliquityJ2000 = 84381.448 / 3600.0;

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
    const double a2 =
        CosD(SaturnEquatorTilt) * SinD(i) * CosD(g) - SinD(SaturnEquatorTilt) * CosD(i);
    const double gamma = std::asin(std::hypot(a1, a2)) * DegreesPerRadian;
    const double u = std::atan2(a1, a2) * DegreesPerRadian;
    const double h =
        CosD(SaturnEquatorTilt) * SinD(i) - SinD(SaturnEquatorTilt) * CosD(i) * CosD(g);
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
// Astronomy and Astrophysics 188, 212 (1987), in the frame of Uranus's equator whose pole lies
// at right ascension 76.6067 and declination 15.0322 degrees of B1950, the longitudes counted
// from the node where the equator of B1950 ascends through Uranus's, half a turn from the x
// axis that FromPoleFrame takes. Time runs in days from 1980 Jan 1.0 TT (JD 2444239.5). The
// theory's mean longitudes, with their periodic terms above 1e-4 radians; its eccentricity
// k + ih and inclination q + ip (sin(i/2) times the node) as its sums of the five proper modes
// of each kind and of the forced terms. The orbits stand almost upright to the ecliptic, so a
// tilt of a twentieth of a degree moves the direction projected on the ecliptic by several
// tenths near the ends of the narrow ellipse that the moon runs seen from above: the
// inclinations, under 0.2 degrees, are kept for that. Ariel and Umbriel drift from JPL's later
// ephemerides by about 0.3 and 0.4 degrees a century: the mean motions were fitted to the
// observations up to 1986.
constexpr double GustEpoch = 2444239.5;
constexpr double GustPoleAlpha = 76.6067;
constexpr double GustPoleDelta = 15.0322;
// The mean longitudes' phases and rates (radians, radians a day), Miranda to Oberon, and the
// phases and rates of the proper modes of eccentricity and inclination (radians, degrees a
// year).
constexpr double GustLambda0[5] = {-238051e-6, 3098046e-6, 2285402e-6, 856359e-6, -915592e-6};
constexpr double GustN[5] = {4445190.550e-6, 2492952.519e-6, 1516148.111e-6, 721718.509e-6,
                             466692.120e-6};
constexpr double GustE0[5] = {0.611392, 2.408974, 2.067774, 0.735131, 0.426767};
constexpr double GustERate[5] = {20.082, 6.217, 2.865, 2.078, 0.386};
constexpr double GustI0[5] = {5.702313, 0.395757, 0.589326, 1.746237, 4.206896};
constexpr double GustIRate[5] = {-20.309, -6.288, -2.836, -1.843, -0.259};

// A term of a series: its amplitude, and its argument as multiples of the five mean longitudes
// plus, where Mode is 0 to 4, the phase of that proper mode of eccentricity.
constexpr int NoMode = -1;
struct TGustTerm {
    double Amplitude;
    int K[5];
    int Mode = NoMode;
};
struct TGustMoon {
    int Moon;
    double Lambda0, N;
    std::span<const TGustTerm> Longitude;     // sine terms added to the mean longitude
    double EModes[5];                         // k + ih: the proper modes'
    std::span<const TGustTerm> Eccentricity;  // and the forced terms
    double IModes[5];                         // q + ip
};

constexpr TGustTerm ArielLongitude[] = {{-1860.50e-6, {1, -3, 2, 0, 0}},
                                        {219.99e-6, {2, -6, 4, 0, 0}}};
constexpr TGustTerm ArielEccentricity[] = {{-84.60e-6, {0, -1, 2, 0, 0}},
                                           {91.81e-6, {0, -2, 3, 0, 0}},
                                           {20.03e-6, {0, -1, 0, 2, 0}},
                                           {89.77e-6, {0, 1, 0, 0, 0}}};
constexpr TGustTerm UmbrielLongitude[] = {{660.57e-6, {1, -3, 2, 0, 0}},
                                          {147.91e-6, {0, 0, 1, -2, 0}, 2}};
constexpr TGustTerm UmbrielEccentricity[] = {
    {29.34e-6, {0, 1, 0, 0, 0}},    {26.20e-6, {0, 0, 1, 0, 0}},   {51.19e-6, {0, -1, 2, 0, 0}},
    {-103.86e-6, {0, -2, 3, 0, 0}}, {-27.16e-6, {0, -3, 4, 0, 0}}, {-16.22e-6, {0, 0, 0, 1, 0}},
    {549.23e-6, {0, 0, -1, 2, 0}},  {34.70e-6, {0, 0, -2, 3, 0}},  {12.81e-6, {0, 0, -3, 4, 0}},
    {21.81e-6, {0, 0, -1, 0, 2}},   {46.25e-6, {0, 0, 1, 0, 0}}};
constexpr TGustTerm TitaniaLongitude[] = {{159.87e-6, {0, 0, 0, 2, -3}, 3},
                                          {-317.76e-6, {0, 0, 0, 1, -1}},
                                          {-305.59e-6, {0, 0, 0, 2, -2}},
                                          {-148.36e-6, {0, 0, 0, 3, -3}}};
constexpr TGustTerm TitaniaEccentricity[] = {
    {33.86e-6, {0, 1, 0, 0, 0}},  {17.46e-6, {0, 0, 0, 1, 0}},    {16.58e-6, {0, -1, 0, 2, 0}},
    {28.89e-6, {0, 0, 1, 0, 0}},  {-35.86e-6, {0, 0, -1, 2, 0}},  {-17.86e-6, {0, 0, 0, 1, 0}},
    {-32.10e-6, {0, 0, 0, 0, 1}}, {-177.83e-6, {0, 0, 0, -1, 2}}, {793.43e-6, {0, 0, 0, -2, 3}},
    {99.48e-6, {0, 0, 0, -3, 4}}, {44.83e-6, {0, 0, 0, -4, 5}},   {25.13e-6, {0, 0, 0, -5, 6}},
    {15.43e-6, {0, 0, 0, -6, 7}}};
constexpr TGustTerm OberonLongitude[] = {{-158.24e-6, {0, 0, 0, 2, -3}, 3},
                                         {359.73e-6, {0, 0, 0, 1, -1}},
                                         {282.78e-6, {0, 0, 0, 2, -2}},
                                         {138.60e-6, {0, 0, 0, 3, -3}}};
constexpr TGustTerm OberonEccentricity[] = {
    {39.00e-6, {0, 1, 0, 0, 0}},    {17.66e-6, {0, -1, 0, 0, 2}},   {32.42e-6, {0, 0, 1, 0, 0}},
    {79.75e-6, {0, 0, 0, 1, 0}},    {75.66e-6, {0, 0, 0, 0, 1}},    {134.04e-6, {0, 0, 0, -1, 2}},
    {-987.26e-6, {0, 0, 0, -2, 3}}, {-126.09e-6, {0, 0, 0, -3, 4}}, {-57.42e-6, {0, 0, 0, -4, 5}},
    {-32.41e-6, {0, 0, 0, -5, 6}},  {-19.99e-6, {0, 0, 0, -6, 7}},  {-12.94e-6, {0, 0, 0, -7, 8}}};
const TGustMoon GustMoons[] = {
    {9,
     3098046.41e-6,
     2492952.52e-6,
     ArielLongitude,
     {-3.35e-6, 1187.63e-6, 861.59e-6, 71.50e-6, 55.59e-6},
     ArielEccentricity,
     {-121.75e-6, 358.25e-6, 290.08e-6, 97.78e-6, 33.97e-6}},
    {11,
     2285401.69e-6,
     1516148.11e-6,
     UmbrielLongitude,
     {-0.21e-6, -227.95e-6, 3904.69e-6, 309.17e-6, 221.92e-6},
     UmbrielEccentricity,
     {-10.86e-6, -81.51e-6, 1113.36e-6, 350.14e-6, 106.50e-6}},
    {12,
     856358.79e-6,
     721718.51e-6,
     TitaniaLongitude,
     {-0.02e-6, -1.29e-6, -324.51e-6, 932.81e-6, 1120.89e-6},
     TitaniaEccentricity,
     {-1.43e-6, -1.06e-6, -140.13e-6, 685.72e-6, 378.32e-6}},
    {13,
     -915591.80e-6,
     466692.12e-6,
     OberonLongitude,
     {0.00e-6, -0.35e-6, 74.53e-6, -758.68e-6, 1397.34e-6},
     OberonEccentricity,
     {-0.44e-6, -0.31e-6, 36.89e-6, -596.33e-6, 451.69e-6}},
};

double UranusMoonLongitude(const TGustMoon& g, double jd) {
    const double days = jd - GustEpoch;
    const double years = days / 365.25;
    double an[5], ae[5];
    for (int k = 0; k < 5; ++k) {
        an[k] = GustLambda0[k] + GustN[k] * days;
        ae[k] = GustE0[k] + Rad(GustERate[k]) * years;
    }
    auto argument = [&](const TGustTerm& t) {
        double a = t.Mode == NoMode ? 0.0 : ae[t.Mode];
        for (int k = 0; k < 5; ++k) a += t.K[k] * an[k];
        return a;
    };
    double lambda = g.Lambda0 + g.N * days;
    for (const TGustTerm& t : g.Longitude) lambda += t.Amplitude * std::sin(argument(t));
    double ek = 0.0, eh = 0.0, iq = 0.0, ip = 0.0;
    for (int k = 0; k < 5; ++k) {
        ek += g.EModes[k] * std::cos(ae[k]);
        eh += g.EModes[k] * std::sin(ae[k]);
        const double phase = GustI0[k] + Rad(GustIRate[k]) * years;
        iq += g.IModes[k] * std::cos(phase);
        ip += g.IModes[k] * std::sin(phase);
    }
    for (const TGustTerm& t : g.Eccentricity) {
        ek += t.Amplitude * std::cos(argument(t));
        eh += t.Amplitude * std::sin(argument(t));
    }
    const double L = lambda * DegreesPerRadian;
    const double trueLongitude =
        L + EquationOfCentre(L - std::atan2(eh, ek) * DegreesPerRadian, std::hypot(ek, eh));
    const double node = std::atan2(ip, iq) * DegreesPerRadian;
    const double inclination = 2.0 * std::asin(std::hypot(iq, ip)) * DegreesPerRadian;
    const TVector b1950 = FromPoleFrame(GustPoleAlpha, GustPoleDelta,
                                        OnOrbit(trueLongitude - node, node + 180.0, inclination));
    return EclipticLongitudeOfIcrf(IcrfFromB1950(b1950));
}

// ---- 5. Triton -----------------------------------------------------------------------------

// R. A. Jacobson, "The orbits of the satellites of Neptune", Astronomy and Astrophysics 231,
// 241 (1990): Triton's mean elements on the invariable plane of the system of Neptune and
// Triton (its pole at right ascension 298.3065940 and declination 42.51071244 degrees of
// B1950, the orbit's node counted from that plane's ascending node on the equator of B1950),
// epoch 1950 Jan 1.0 (JD 2433282.5). The orbit, retrograde and inclined 157.7 degrees to the
// plane, regresses around its pole in 663 years; the longitudes are counted along the orbit
// from its node, less the node. The eccentricity, 0.0004, moves Triton by under 0.05 degrees.
double TritonLongitude(double jd) {
    const double days = jd - 2433282.5;
    const double years = days / 365.25;
    const double L = 49.85334766 + 61.25726751 * days;
    const double node = 151.7973992 + 0.5430763965 * years;
    const double periapsis = 236.7318362 + 0.5295275852 * years;
    const double u = L + EquationOfCentre(L - periapsis, 0.0004102259410) + node;
    const TVector b1950 = FromPoleFrame(298.3065940, 42.51071244, OnOrbit(u, node, 157.6852321));
    return EclipticLongitudeOfIcrf(IcrfFromB1950(b1950));
}

// ---- 6. Charon -----------------------------------------------------------------------------

// Charon turns once per orbit, and the rotation model of the IAU Working Group on Cartographic
// Coordinates and Rotational Elements (Archinal et al., Celestial Mechanics and Dynamical
// Astronomy 130:22, 2018; as in NAIF's pck00011.tpc) puts its prime meridian through the mean
// sub-Pluto point, so the moon lies opposite its prime meridian seen from Pluto: the pole
// (alpha0, delta0) and the meridian angle W, d days from J2000.
double CharonLongitude(double d) {
    const double W = 122.695 + 56.3625225 * d;
    return EclipticLongitudeOfIcrf(FromPoleFrame(132.993, -6.163, {-CosD(W), -SinD(W), 0.0}));
}

}  // namespace

double MoonDirectionLongitude(int moon, double jdTt) {
    if (moon >= 1 && moon <= 4) return JupiterMoon(GalileanElements[moon - 1], jdTt);
    if (moon >= 5 && moon <= 8) return SaturnMoonLongitude(moon, jdTt);
    for (const TGustMoon& g : GustMoons) {
        if (g.Moon == moon) return UranusMoonLongitude(g, jdTt);
    }
    if (moon == 14) return TritonLongitude(jdTt);
    return CharonLongitude(jdTt - J2000Jd);
}
