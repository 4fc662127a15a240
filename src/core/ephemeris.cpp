#include "ephemeris.h"

#include <cmath>

#include "angles.h"
#include "catalogue.h"
#include "format.h"
#include "moons.h"
#include "state.h"

// Index
//   1. Planets: the approximate Keplerian elements of JPL, solved for the true longitude, the
//      latitude and the distance.
//   2. The Moon: the largest terms of the lunar theory in Meeus's book: the longitude, brought
//      to J2000, and the latitude and the distance for the sky from the Earth.
//   3. The other moons: in moons.cpp.
//   4. Time scales, the picture's angles and the position table.

namespace {


// ---- 1. Planets ----------------------------------------------------------------------------

// One planet's row of Table 2a (elements at J2000 and their rates per Julian century, valid
// 3000 BC to AD 3000) and of Table 2b (the extra terms of the mean anomaly for Jupiter to
// Pluto), from E. M. Standish, "Keplerian Elements for Approximate Positions of the Major
// Planets", JPL Solar System Dynamics (p_elem_t2.txt). The Earth's row is the Earth-Moon
// barycentre's.
struct TElements {
    double a, e, I, L, Peri, Node;                    // AU, -, degrees
    double aDot, eDot, IDot, LDot, PeriDot, NodeDot;  // per century
    double b, c, s, f;                                // Table 2b, degrees
};

// clang-format off
constexpr TElements PlanetElements[PlanetCount] = {
    // The Sun: no row, never used.
    {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    // Mercury
    {0.38709843, 0.20563661, 7.00559432, 252.25166724, 77.45771895, 48.33961819,
     0.00000000, 0.00002123, -0.00590158, 149472.67486623, 0.15940013, -0.12214182,
     0, 0, 0, 0},
    // Venus
    {0.72332102, 0.00676399, 3.39777545, 181.97970850, 131.76755713, 76.67261496,
     -0.00000026, -0.00005107, 0.00043494, 58517.81560260, 0.05679648, -0.27274174,
     0, 0, 0, 0},
    // EM Bary
    {1.00000018, 0.01673163, -0.00054346, 100.46691572, 102.93005885, -5.11260389,
     -0.00000003, -0.00003661, -0.01337178, 35999.37306329, 0.31795260, -0.24123856,
     0, 0, 0, 0},
    // Mars
    {1.52371243, 0.09336511, 1.85181869, -4.56813164, -23.91744784, 49.71320984,
     0.00000097, 0.00009149, -0.00724757, 19140.29934243, 0.45223625, -0.26852431,
     0, 0, 0, 0},
    // Jupiter
    {5.20248019, 0.04853590, 1.29861416, 34.33479152, 14.27495244, 100.29282654,
     -0.00002864, 0.00018026, -0.00322699, 3034.90371757, 0.18199196, 0.13024619,
     -0.00012452, 0.06064060, -0.35635438, 38.35125000},
    // Saturn
    {9.54149883, 0.05550825, 2.49424102, 50.07571329, 92.86136063, 113.63998702,
     -0.00003065, -0.00032044, 0.00451969, 1222.11494724, 0.54179478, -0.25015002,
     0.00025899, -0.13434469, 0.87320147, 38.35125000},
    // Uranus
    {19.18797948, 0.04685740, 0.77298127, 314.20276625, 172.43404441, 73.96250215,
     -0.00020455, -0.00001550, -0.00180155, 428.49512595, 0.09266985, 0.05739699,
     0.00058331, -0.97731848, 0.17689245, 7.67025000},
    // Neptune
    {30.06952752, 0.00895439, 1.77005520, 304.22289287, 46.68158724, 131.78635853,
     0.00006447, 0.00000818, 0.00022400, 218.46515314, 0.01009938, -0.00606302,
     -0.00041348, 0.68346318, -0.10162547, 7.67025000},
    // Pluto
    {39.48686035, 0.24885238, 17.14104260, 238.96535011, 224.09702598, 110.30167986,
     0.00449751, 0.00006016, 0.00000501, 145.18042903, -0.00968827, -0.00809981,
     -0.01262724, 0, 0, 0},
};
// clang-format on

// E - e sin E = M by Newton's method, from M itself: the eccentricities here stay below 0.25,
// where it converges in a few steps from anywhere.
double EccentricAnomaly(double M, double e) {
    double E = M + e * std::sin(M);
    for (int i = 0; i < 30; ++i) {
        const double step = (E - e * std::sin(E) - M) / (1.0 - e * std::cos(E));
        E -= step;
        if (std::fabs(step) < 1e-13) break;
    }
    return E;
}

// The heliocentric place in the ecliptic of J2000, by the recipe of Standish's section 8.10:
// the longitude and latitude from the orbit's plane, the distance from Kepler's equation.
TEclipticPlace PlanetPlace(const TElements& p, double T) {
    const double a = p.a + p.aDot * T;
    const double e = p.e + p.eDot * T;
    const double I = p.I + p.IDot * T;
    const double L = p.L + p.LDot * T;
    const double peri = p.Peri + p.PeriDot * T;
    const double node = p.Node + p.NodeDot * T;
    const double omega = peri - node;
    const double M = Wrap360(L - peri + p.b * T * T + p.c * CosD(p.f * T) + p.s * SinD(p.f * T));
    const double E = EccentricAnomaly(Rad(M > 180.0 ? M - 360.0 : M), e);
    // In the orbit's plane, x towards the perihelion; the semi-major axis cancels in the angle.
    const double x = std::cos(E) - e;
    const double y = std::sqrt(1.0 - e * e) * std::sin(E);
    const double cw = CosD(omega), sw = SinD(omega);
    const double cn = CosD(node), sn = SinD(node);
    const double ci = CosD(I);
    const double xe = (cw * cn - sw * sn * ci) * x + (-sw * cn - cw * sn * ci) * y;
    const double ye = (cw * sn + sw * cn * ci) * x + (-sw * sn + cw * cn * ci) * y;
    const double ze = SinD(omega) * SinD(I) * x + CosD(omega) * SinD(I) * y;
    const double r = std::sqrt(xe * xe + ye * ye + ze * ze);
    return {Wrap360(std::atan2(ye, xe) * DegreesPerRadian),
            std::asin(ze / r) * DegreesPerRadian, a * r};
}

// Table 1 of the same source, the elements fitted to 1800-2050 alone, where they do better
// than Table 2a in the modern centuries: for Uranus (Table 2a leaves it up to 0.3 degrees
// off, Table 1 within 0.06 up to 2100), and for the Earth-Moon barycentre and Mars, whose
// errors the view from the Earth magnifies near an opposition (Mars from 0.05 to 0.02).
constexpr TElements EarthModern = {1.00000261, 0.01671123, -0.00001531, 100.46457166,
                                   102.93768193, 0.0, 0.00000562, -0.00004392, -0.01294668,
                                   35999.37244981, 0.32327364, 0.0, 0, 0, 0, 0};
constexpr TElements MarsModern = {1.52371034, 0.09339410, 1.84969142, -4.55343205,
                                  -23.94362959, 49.55953891, 0.00001847, 0.00007882,
                                  -0.00813131, 19140.30268499, 0.44441088, -0.29257343,
                                  0, 0, 0, 0};
constexpr TElements UranusModern = {19.18916464,
                                    0.04725744,
                                    0.77263783,
                                    313.23810451,
                                    170.95427630,
                                    74.01692503,
                                    -0.00196176,
                                    -0.00004397,
                                    -0.00242939,
                                    428.48202785,
                                    0.40805281,
                                    0.04240589,
                                    0,
                                    0,
                                    0,
                                    0};

// Which planets take Table 1 in the modern centuries: the top view only Uranus, whose
// longitude it corrects by a visible amount; the sky from the Earth also the barycentre and
// Mars.
enum class TUse { TopView, Sky };

// The planet's Table 1 row for that use, or none.
const TElements* ModernElements(int planet, TUse use) {
    if (planet == 7) return &UranusModern;
    if (use == TUse::TopView) return nullptr;
    if (planet == 3) return &EarthModern;
    if (planet == 4) return &MarsModern;
    return nullptr;
}

// The weight of the modern elements: whole from 1800 to 2100, none before 1750 and after 2150,
// in between a straight ramp, so that the longitude never jumps.
double ModernWeight(double T) {
    const double year = 2000.0 + 100.0 * T;
    if (year <= 1750.0 || year >= 2150.0) return 0.0;
    if (year < 1800.0) return (year - 1750.0) / 50.0;
    if (year > 2100.0) return (2150.0 - year) / 50.0;
    return 1.0;
}


// Table 2b takes care of the great inequality of Jupiter and Saturn; their shorter mutual
// perturbations, up to 0.3 degrees, are added from P. Schlyter, "How to compute planetary
// positions" (the terms other than the great inequality), with his mean anomalies, d days
// from 1999-12-31 00:00.
double JupiterSaturnTerms(int planet, double jd) {
    const double d = jd - 2451543.5;
    const double Mj = 19.8950 + 0.0830853001 * d;
    const double Ms = 316.9670 + 0.0334442282 * d;
    if (planet == 5) {
        return -0.056 * SinD(2 * Mj - 2 * Ms + 21) + 0.042 * SinD(3 * Mj - 5 * Ms + 21) -
               0.036 * SinD(Mj - 2 * Ms) + 0.022 * CosD(Mj - Ms) +
               0.023 * SinD(2 * Mj - 3 * Ms + 52) - 0.016 * SinD(Mj - 5 * Ms - 69);
    }
    if (planet == 6) {
        return -0.229 * CosD(2 * Mj - 4 * Ms - 2) + 0.119 * SinD(Mj - 2 * Ms - 3) +
               0.046 * SinD(2 * Mj - 6 * Ms - 69) + 0.014 * SinD(Mj - 3 * Ms + 32);
    }
    return 0.0;
}

TEclipticPlace PlanetPlaceAt(int planet, double jd, TUse use) {
    const double T = (jd - J2000Jd) / DaysPerCentury;
    TEclipticPlace place = PlanetPlace(PlanetElements[planet], T);
    if (const TElements* elements = ModernElements(planet, use)) {
        const double w = ModernWeight(T);
        if (w > 0.0) {
            const TEclipticPlace modern = PlanetPlace(*elements, T);
            place.Longitude += w * Wrap180(modern.Longitude - place.Longitude);
            place.Latitude += w * (modern.Latitude - place.Latitude);
            place.Distance += w * (modern.Distance - place.Distance);
        }
    }
    place.Longitude = Wrap360(place.Longitude + JupiterSaturnTerms(planet, jd));
    return place;
}

double PlanetLongitudeAt(int planet, double jd) {
    return PlanetPlaceAt(planet, jd, TUse::TopView).Longitude;
}

// ---- 2. The Moon ---------------------------------------------------------------------------

// The periodic terms of the Moon's longitude with coefficients of 0.002 degrees and more, from
// J. Meeus, "Astronomical Algorithms", 2nd ed., chapter 47, table 47.A (ELP-2000/82
// truncated): multiples of D, M, M', F and the coefficient in millionths of a degree.
struct TLunarTerm {
    int8_t D, M, Mp, F;
    int32_t Sine;
};

// clang-format off
constexpr TLunarTerm LunarTerms[] = {
    {0, 0, 1, 0, 6288774}, {2, 0, -1, 0, 1274027}, {2, 0, 0, 0, 658314},
    {0, 0, 2, 0, 213618},  {0, 1, 0, 0, -185116},  {0, 0, 0, 2, -114332},
    {2, 0, -2, 0, 58793},  {2, -1, -1, 0, 57066},  {2, 0, 1, 0, 53322},
    {2, -1, 0, 0, 45758},  {0, 1, -1, 0, -40923},  {1, 0, 0, 0, -34720},
    {0, 1, 1, 0, -30383},  {2, 0, 0, -2, 15327},   {0, 0, 1, 2, -12528},
    {0, 0, 1, -2, 10980},  {4, 0, -1, 0, 10675},   {0, 0, 3, 0, 10034},
    {4, 0, -2, 0, 8548},   {2, 1, -1, 0, -7888},   {2, 1, 0, 0, -6766},
    {1, 0, -1, 0, -5163},  {1, 1, 0, 0, 4987},     {2, -1, 1, 0, 4036},
    {2, 0, 2, 0, 3994},    {4, 0, 0, 0, 3861},     {2, 0, -3, 0, 3665},
    {0, 1, -2, 0, -2689},  {2, 0, -1, 2, -2602},   {2, -1, -2, 0, 2390},
    {1, 0, 1, 0, -2348},   {2, -2, 0, 0, 2236},    {0, 1, 2, 0, -2120},
    {0, 2, 0, 0, -2069},
};
// clang-format on

// The cosine terms of the Moon's distance of 0.5 km and more, from the same table 47.A, and
// the terms of its latitude of 0.001 degrees and more, from table 47.B: multiples of D, M, M'
// and F, and the coefficient in metres or in millionths of a degree.
struct TLunarCosineTerm {
    int8_t D, M, Mp, F;
    int32_t Coefficient;
};

// clang-format off
constexpr TLunarCosineTerm LunarDistanceTerms[] = {
    {0, 0, 1, 0, -20905355}, {2, 0, -1, 0, -3699111}, {2, 0, 0, 0, -2955968},
    {0, 0, 2, 0, -569925},   {0, 1, 0, 0, 48888},     {0, 0, 0, 2, -3149},
    {2, 0, -2, 0, 246158},   {2, -1, -1, 0, -152138}, {2, 0, 1, 0, -170733},
    {2, -1, 0, 0, -204586},  {0, 1, -1, 0, -129620},  {1, 0, 0, 0, 108743},
    {0, 1, 1, 0, 104755},    {2, 0, 0, -2, 10321},    {0, 0, 1, -2, 79661},
    {4, 0, -1, 0, -34782},   {0, 0, 3, 0, -23210},    {4, 0, -2, 0, -21636},
    {2, 1, -1, 0, 24208},    {2, 1, 0, 0, 30824},     {1, 0, -1, 0, -8379},
    {1, 1, 0, 0, -16675},    {2, -1, 1, 0, -12831},   {2, 0, 2, 0, -10445},
    {4, 0, 0, 0, -11650},    {2, 0, -3, 0, 14403},    {0, 1, -2, 0, -7003},
    {2, -1, -2, 0, 10056},   {1, 0, 1, 0, 6322},      {2, -2, 0, 0, -9884},
    {0, 1, 2, 0, 5751},      {2, -2, -1, 0, -4950},   {2, 0, 1, -2, 4130},
    {4, -1, -1, 0, -3958},   {3, 0, -1, 0, 3258},     {2, 1, 1, 0, 2616},
    {4, -1, -2, 0, -1897},   {0, 2, -1, 0, -2117},    {2, 2, -1, 0, 2354},
    {4, 0, 1, 0, -1423},     {0, 0, 4, 0, -1117},     {4, -1, 0, 0, -1571},
    {1, 0, -2, 0, -1739},    {0, 0, 2, -2, -4421},    {0, 2, 1, 0, 1165},
    {2, 0, -1, -2, 8752},
};

constexpr TLunarCosineTerm LunarLatitudeTerms[] = {
    {0, 0, 0, 1, 5128122},  {0, 0, 1, 1, 280602},   {0, 0, 1, -1, 277693},
    {2, 0, 0, -1, 173237},  {2, 0, -1, 1, 55413},   {2, 0, -1, -1, 46271},
    {2, 0, 0, 1, 32573},    {0, 0, 2, 1, 17198},    {2, 0, 1, -1, 9266},
    {0, 0, 2, -1, 8822},    {2, -1, 0, -1, 8216},   {2, 0, -2, -1, 4324},
    {2, 0, 1, 1, 4200},     {2, 1, 0, -1, -3359},   {2, -1, -1, 1, 2463},
    {2, -1, 0, 1, 2211},    {2, -1, -1, -1, 2065},  {0, 1, -1, -1, -1870},
    {4, 0, -1, -1, 1828},   {0, 1, 0, 1, -1794},    {0, 0, 0, 3, -1749},
    {0, 1, -1, 1, -1565},   {1, 0, 0, 1, -1491},    {0, 1, 1, 1, -1475},
    {0, 1, 1, -1, -1410},   {0, 1, 0, -1, -1344},   {1, 0, 0, -1, -1335},
    {0, 0, 3, 1, 1107},     {4, 0, 0, -1, 1021},
};
// clang-format on

// The general precession in longitude since J2000, in degrees (IAU 2006, Capitaine et al.
// 2003: 5028.796195" T + 1.1054348" T^2).
double PrecessionSinceJ2000(double T) { return (5028.796195 * T + 1.1054348 * T * T) / 3600.0; }

// The Moon's geocentric place for the mean ecliptic and equinox of the date, from Meeus's mean
// elements (eq. 47.1 to 47.5) and terms; the distance in kilometres.
TEclipticPlace MoonPlaceOfDate(double T) {
    const double T2 = T * T, T3 = T2 * T, T4 = T3 * T;
    const double Lp =
        218.3164477 + 481267.88123421 * T - 0.0015786 * T2 + T3 / 538841.0 - T4 / 65194000.0;
    const double D =
        297.8501921 + 445267.1114034 * T - 0.0018819 * T2 + T3 / 545868.0 - T4 / 113065000.0;
    const double M = 357.5291092 + 35999.0502909 * T - 0.0001536 * T2 + T3 / 24490000.0;
    const double Mp =
        134.9633964 + 477198.8675055 * T + 0.0087414 * T2 + T3 / 69699.0 - T4 / 14712000.0;
    const double F =
        93.2720950 + 483202.0175233 * T - 0.0036539 * T2 - T3 / 3526000.0 + T4 / 863310000.0;
    // The Earth's orbit grows rounder: terms with M shrink by E per multiple (eq. 47.6).
    const double E = 1.0 - 0.002516 * T - 0.0000074 * T2;
    auto sumOf = [&](const auto& terms, auto trig) {
        double sum = 0.0;
        for (const auto& t : terms) {
            const double arg = t.D * D + t.M * M + t.Mp * Mp + t.F * F;
            double c = t.Coefficient;
            for (int k = 0; k < std::abs(t.M); ++k) c *= E;
            sum += c * trig(arg);
        }
        return sum;
    };
    double sum = 0.0;
    for (const TLunarTerm& t : LunarTerms) {
        const double arg = t.D * D + t.M * M + t.Mp * Mp + t.F * F;
        double c = t.Sine;
        for (int k = 0; k < std::abs(t.M); ++k) c *= E;
        sum += c * SinD(arg);
    }
    // Venus, Jupiter and the flattening of the Earth (Meeus, the additive terms of ch. 47).
    const double A1 = 119.75 + 131.849 * T;
    const double A2 = 53.09 + 479264.290 * T;
    const double A3 = 313.45 + 481266.484 * T;
    sum += 3958.0 * SinD(A1) + 1962.0 * SinD(Lp - F) + 318.0 * SinD(A2);
    const double latitude = sumOf(LunarLatitudeTerms, SinD) - 2235.0 * SinD(Lp) +
                            382.0 * SinD(A3) + 175.0 * SinD(A1 - F) + 175.0 * SinD(A1 + F) +
                            127.0 * SinD(Lp - Mp) - 115.0 * SinD(Lp + Mp);
    return {Wrap360(Lp + sum / 1e6), latitude / 1e6,
            385000.56 + sumOf(LunarDistanceTerms, CosD) / 1000.0};
}

// The Moon's longitude brought back to the equinox of J2000 by the precession since.
double MoonLongitude(double T) {
    return Wrap360(MoonPlaceOfDate(T).Longitude - PrecessionSinceJ2000(T));
}

}  // namespace

// ---- 4. Time, angles, table ----------------------------------------------------------------

TSkyAngles EclipticLongitudes(double jdTt) {
    const double T = (jdTt - J2000Jd) / DaysPerCentury;
    TSkyAngles a;
    for (int i = 1; i < PlanetCount; ++i)
        a.Planets[static_cast<size_t>(i)] = PlanetLongitudeAt(i, jdTt);
    a.Moons[0] = MoonLongitude(T);
    for (int k = 1; k < MoonCount; ++k)
        a.Moons[static_cast<size_t>(k)] = MoonDirectionLongitude(k, jdTt);
    return a;
}

TEclipticPlace PlanetHeliocentric(int planet, double jdTt) {
    return PlanetPlaceAt(planet, jdTt, TUse::Sky);
}

TEclipticPlace MoonOfDate(double jdTt) { return MoonPlaceOfDate((jdTt - J2000Jd) / DaysPerCentury); }

double PrecessionInLongitude(double jdTt) {
    return PrecessionSinceJ2000((jdTt - J2000Jd) / DaysPerCentury);
}

double DeltaTSeconds(double jdUt) {
    // L. V. Morrison and F. R. Stephenson, "Historical values of the Earth's clock error",
    // Journal for the History of Astronomy 35 (2004): -20 + 32 u^2 seconds, u in centuries
    // from 1820. It is some 20 seconds off around 2000 (the Moon moves 0.003 degrees in
    // that time) and the natural choice for the centuries without observations.
    const double year = 2000.0 + (jdUt - J2000Jd) / 365.25;
    const double u = (year - 1820.0) / 100.0;
    return -20.0 + 32.0 * u * u;
}

double TtFromUt(double jdUt) { return jdUt + DeltaTSeconds(jdUt) / 86400.0; }

double AngleOfLongitude(double longitude) { return Wrap360(longitude); }

void SetAnglesFromDate(TState& s, double jdUt) {
    const TSkyAngles a = EclipticLongitudes(TtFromUt(jdUt));
    for (size_t i = 0; i < PlanetCount; ++i) s.Planets[i].Angle = AngleOfLongitude(a.Planets[i]);
    for (size_t k = 0; k < MoonCount; ++k) s.Moons[k].Angle = AngleOfLongitude(a.Moons[k]);
    StepBodies(s, s.Planets, s.Moons, 0.0);
}

std::string PositionTable(double jdUt, TUtcOffset offset, std::string_view decimalSeparator,
                          TLanguage language) {
    const TSkyAngles a = EclipticLongitudes(TtFromUt(jdUt));
    std::string out = Tr(language, "Polohy těles %1 (ekliptikální délka J2000 ve stupních)",
                         FormatCivil(LocalCivil(jdUt, offset)));
    out.push_back('\n');
    auto line = [&](TText name, double longitude) {
        // A longitude a hair below 360 rounds to 360.00, which is 0.00.
        double shown = std::round(longitude * 100.0) / 100.0;
        if (shown >= 360.0) shown -= 360.0;
        out.append(Tr(language, name)).append(": ");
        out.append(FloatToStrF(shown, 2, decimalSeparator)).push_back('\n');
    };
    for (size_t i = 1; i < PlanetCount; ++i) line(PlanetConstants[i].NameText, a.Planets[i]);
    for (size_t k = 0; k < MoonCount; ++k) line(MoonConstants[k].NameText, a.Moons[k]);
    return out;
}
