#include "sky.h"

#include <cmath>
#include <numbers>

#include "bodies.h"
#include "datemode.h"
#include "ephemeris.h"
#include "format.h"

// Index
//   1. Texts: the phases, the visibility, the table's header.
//   2. Rotations: the ecliptic, the precession and the nutation, the sidereal time.
//   3. Geocentric places: the Earth from the barycentre, the light time, the Moon.
//   4. From the place: the parallax, altitude and azimuth, the refraction.
//   5. Rising, culmination and setting.
//   6. Elongation, the Moon's phase, visibility.
//   7. The table.

namespace {

// ---- 1. Texts ------------------------------------------------------------------------------

constexpr std::string_view TitlePrefix = "Obloha – ";
constexpr std::string_view TableColumns =
    "těleso\tvýška\tazimut\tvýchod\tkulminace\tzápad\telongace\tviditelnost\n";
constexpr std::string_view LocalTimeText = " místního času";
constexpr std::string_view NoTime = "—";

// The principal phases are named for a day on either side (12 degrees of elongation), the
// rest in between by the lit side's growth.
constexpr std::string_view NewMoonText = "nov";
constexpr std::string_view WaxingCrescentText = "dorůstající srpek";
constexpr std::string_view FirstQuarterText = "první čtvrť";
constexpr std::string_view WaxingGibbousText = "dorůstající měsíc";
constexpr std::string_view FullMoonText = "úplněk";
constexpr std::string_view WaningGibbousText = "couvající měsíc";
constexpr std::string_view LastQuarterText = "poslední čtvrť";
constexpr std::string_view WaningCrescentText = "couvající srpek";

constexpr std::string_view DayText = "den";
constexpr std::string_view CivilTwilightText = "občanský soumrak";
constexpr std::string_view NauticalTwilightText = "nautický soumrak";
constexpr std::string_view AstronomicalTwilightText = "astronomický soumrak";
constexpr std::string_view NightText = "noc";
constexpr std::string_view PolarDayText = "polární den";
constexpr std::string_view PolarNightText = "polární noc";

constexpr std::string_view NearSunText = "blízko Slunce, není vidět";
constexpr std::string_view BelowHorizonText = "celý den pod obzorem";
constexpr std::string_view PolarDayHiddenText = "polární den, není vidět";
constexpr std::string_view AllNightText = "celou noc";
constexpr std::string_view EveningText = "večer na západě";
constexpr std::string_view EveningNightText = "večer a v první polovině noci";
constexpr std::string_view NightMorningText = "ve druhé polovině noci a ráno";
constexpr std::string_view MorningText = "ráno na východě";
constexpr std::string_view TelescopeText = ", dalekohledem";

// ---- 2. Rotations --------------------------------------------------------------------------

constexpr double Pi = std::numbers::pi;
constexpr double DegreesPerRadian = 180.0 / Pi;
constexpr double DaysPerCentury = 36525.0;
// The astronomical unit in kilometres and the light time for one, in days (IAU 2012 and the
// IERS Conventions 2010: 149 597 870.700 km, 499.004 784 s).
constexpr double KilometresPerAu = 149597870.7;
constexpr double LightDaysPerAu = 499.004784 / 86400.0;
// The obliquity of the ecliptic at J2000 (IAU 1976), as the ephemeris uses it.
constexpr double ObliquityJ2000 = 84381.448 / 3600.0;
// The Earth's mass over the Moon's (IAU 2009 system of constants: 81.300 568).
constexpr double EarthMoonMassRatio = 81.300568;
// The Earth's equatorial radius in AU and its flattening's axis ratio (IAU 1976 and WGS 84:
// 6378.14 km, 1 - 1/298.257), as Meeus's chapter 40 uses them.
constexpr double EarthRadiusKm = 6378.14;
constexpr double PolarAxisRatio = 0.99664719;

double Rad(double degrees) { return degrees / DegreesPerRadian; }
double SinD(double degrees) { return std::sin(Rad(degrees)); }
double CosD(double degrees) { return std::cos(Rad(degrees)); }
double Atan2D(double y, double x) { return std::atan2(y, x) * DegreesPerRadian; }
double AsinD(double v) { return std::asin(v < -1.0 ? -1.0 : v > 1.0 ? 1.0 : v) * DegreesPerRadian; }

double Wrap360(double degrees) {
    double r = std::fmod(degrees, 360.0);
    if (r < 0.0) r += 360.0;
    return r >= 360.0 ? 0.0 : r;
}
double Wrap180(double degrees) { return Wrap360(degrees + 180.0) - 180.0; }

struct TVector {
    double X = 0.0, Y = 0.0, Z = 0.0;
    TVector operator-(const TVector& o) const { return {X - o.X, Y - o.Y, Z - o.Z}; }
    TVector operator*(double k) const { return {X * k, Y * k, Z * k}; }
    double Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }
};

TVector FromSpherical(double longitude, double latitude, double r) {
    return {r * CosD(latitude) * CosD(longitude), r * CosD(latitude) * SinD(longitude),
            r * SinD(latitude)};
}

// The rotations of the coordinate frame about its axes by an angle, as the Explanatory
// Supplement to the Astronomical Almanac writes them: R1, R2 and R3.
TVector R1(const TVector& v, double a) {
    const double c = CosD(a), s = SinD(a);
    return {v.X, c * v.Y + s * v.Z, -s * v.Y + c * v.Z};
}
TVector R2(const TVector& v, double a) {
    const double c = CosD(a), s = SinD(a);
    return {c * v.X - s * v.Z, v.Y, s * v.X + c * v.Z};
}
TVector R3(const TVector& v, double a) {
    const double c = CosD(a), s = SinD(a);
    return {c * v.X + s * v.Y, -s * v.X + c * v.Y, v.Z};
}

// The nutation's largest terms, good to half an arcsecond, and the mean obliquity of the
// ecliptic of the date (J. Meeus, "Astronomical Algorithms", 2nd ed., chapter 22).
struct TNutation {
    double Longitude = 0.0;      // delta psi
    double Obliquity = 0.0;      // delta epsilon
    double MeanObliquity = 0.0;  // epsilon 0
};

TNutation NutationAt(double T) {
    const double omega = 125.04452 - 1934.136261 * T;
    const double L = 280.4665 + 36000.7698 * T;
    const double Lp = 218.3165 + 481267.8813 * T;
    TNutation n;
    n.Longitude = (-17.20 * SinD(omega) - 1.32 * SinD(2 * L) - 0.23 * SinD(2 * Lp) +
                   0.21 * SinD(2 * omega)) /
                  3600.0;
    n.Obliquity = (9.20 * CosD(omega) + 0.57 * CosD(2 * L) + 0.10 * CosD(2 * Lp) -
                   0.09 * CosD(2 * omega)) /
                  3600.0;
    n.MeanObliquity =
        (84381.448 - 46.8150 * T - 0.00059 * T * T + 0.001813 * T * T * T) / 3600.0;
    return n;
}

// From the mean equator and equinox of J2000 to those of the date: the precession angles zeta,
// z and theta of IAU 1976 (Lieske et al. 1977; Meeus eq. 21.3).
TVector PrecessToDate(const TVector& v, double T) {
    const double T2 = T * T, T3 = T2 * T;
    const double zeta = (2306.2181 * T + 0.30188 * T2 + 0.017998 * T3) / 3600.0;
    const double z = (2306.2181 * T + 1.09468 * T2 + 0.018203 * T3) / 3600.0;
    const double theta = (2004.3109 * T - 0.42665 * T2 - 0.041833 * T3) / 3600.0;
    return R3(R2(R3(v, -zeta), theta), -z);
}

// The mean sidereal time at Greenwich (Meeus eq. 12.4, IAU 1982) in degrees.
double MeanSiderealTime(double jdUt) {
    const double T = (jdUt - J2000Jd) / DaysPerCentury;
    return Wrap360(280.46061837 + 360.98564736629 * (jdUt - J2000Jd) + 0.000387933 * T * T -
                   T * T * T / 38710000.0);
}

// ---- 3. Geocentric places ------------------------------------------------------------------

// The Moon's geocentric vector in the ecliptic of J2000, in AU.
TVector MoonVectorJ2000(double jdTt) {
    const TEclipticPlace m = MoonOfDate(jdTt);
    return FromSpherical(m.Longitude - PrecessionInLongitude(jdTt), m.Latitude,
                         m.Distance / KilometresPerAu);
}

// The Earth's heliocentric vector: the barycentre of the Earth and the Moon, less the Moon's
// share.
TVector EarthVector(double jdTt) {
    const TEclipticPlace b = PlanetHeliocentric(3, jdTt);
    return FromSpherical(b.Longitude, b.Latitude, b.Distance) -
           MoonVectorJ2000(jdTt) * (1.0 / (1.0 + EarthMoonMassRatio));
}

TVector HeliocentricVector(int planet, double jdTt) {
    if (planet == 0) return {};
    const TEclipticPlace p = PlanetHeliocentric(planet, jdTt);
    return FromSpherical(p.Longitude, p.Latitude, p.Distance);
}

// The direction in the ecliptic of J2000 in which a planet or the Sun is seen at jdTt, and its
// true distance. The light left the body a light time tau earlier; taking the Earth at that
// moment too adds the annual aberration, the Earth's velocity times tau, to first order
// (Meeus, chapter 33).
struct TSeen {
    TVector Direction;
    double Distance = 0.0;
};

TSeen SeenFromEarth(int planet, double jdTt) {
    const TVector earth = EarthVector(jdTt);
    double tau = 0.0;
    double distance = 0.0;
    for (int i = 0; i < 3; ++i) {
        distance = (HeliocentricVector(planet, jdTt - tau) - earth).Length();
        tau = distance * LightDaysPerAu;
    }
    return {HeliocentricVector(planet, jdTt - tau) - EarthVector(jdTt - tau), distance};
}

TGeocentric FromEquatorialOfDate(const TVector& v, const TNutation& n, double distanceAu) {
    TGeocentric g;
    const double r = v.Length();
    g.RightAscension = Wrap360(Atan2D(v.Y, v.X));
    g.Declination = AsinD(v.Z / r);
    const TVector e = R1(v, n.MeanObliquity + n.Obliquity);
    g.Longitude = Wrap360(Atan2D(e.Y, e.X));
    g.Latitude = AsinD(e.Z / r);
    g.DistanceAu = distanceAu;
    return g;
}

// ---- 4. From the place ---------------------------------------------------------------------

struct TTopocentric {
    THorizontal Horizontal;
    double HourAngle = 0.0;  // in (-180, 180], negative east of the meridian
};

TTopocentric TopocentricOf(const TGeocentric& g, double jdUt, double jdTt,
                           const TPlace& place) {
    const TNutation n = NutationAt((jdTt - J2000Jd) / DaysPerCentury);
    const double gast = MeanSiderealTime(jdUt) + n.Longitude * CosD(n.MeanObliquity + n.Obliquity);
    const double H = gast + place.Longitude - g.RightAscension;
    // The place's distance from the Earth's axis and from its equator in Earth radii, at sea
    // level (Meeus, chapter 11), and the parallax (chapter 40).
    const double u = std::atan(PolarAxisRatio * std::tan(Rad(place.Latitude)));
    const double rhoSin = PolarAxisRatio * std::sin(u);
    const double rhoCos = std::cos(u);
    const double sinPi = EarthRadiusKm / (g.DistanceAu * KilometresPerAu);
    const double cd = CosD(g.Declination);
    const double denominator = cd - rhoCos * sinPi * CosD(H);
    const double dAlpha = Atan2D(-rhoCos * sinPi * SinD(H), denominator);
    const double dec =
        Atan2D((SinD(g.Declination) - rhoSin * sinPi) * CosD(dAlpha), denominator);
    const double h = H - dAlpha;
    const double phi = place.Latitude;
    TTopocentric t;
    t.HourAngle = Wrap180(h);
    t.Horizontal.Altitude = AsinD(SinD(phi) * SinD(dec) + CosD(phi) * CosD(dec) * CosD(h));
    t.Horizontal.Azimuth =
        Wrap360(Atan2D(-CosD(dec) * SinD(h), SinD(dec) * CosD(phi) - CosD(dec) * SinD(phi) * CosD(h)));
    t.Horizontal.ApparentAltitude = t.Horizontal.Altitude + Refraction(t.Horizontal.Altitude);
    return t;
}

TTopocentric TopocentricAt(TSkyBody body, double jdUt, const TPlace& place) {
    return TopocentricOf(Geocentric(body, jdUt), jdUt, TtFromUt(jdUt), place);
}

// ---- 5. Rising, culmination and setting ----------------------------------------------------

// The search steps through the day in ten minutes: a body above the horizon for less than that
// (grazing it near the poles) may be missed, which changes a rise by less than the step.
constexpr double SearchStep = 10.0 / 1440.0;
// Bisection to a tenth of a second.
constexpr double SearchPrecision = 0.1 / 86400.0;

template <typename F>
double Bisect(F f, double a, double b) {
    const bool rising = f(a) < 0.0;
    while (b - a > SearchPrecision) {
        const double m = 0.5 * (a + b);
        if ((f(m) < 0.0) == rising) {
            a = m;
        } else {
            b = m;
        }
    }
    return 0.5 * (a + b);
}

// ---- 6. Elongation, phase, visibility ------------------------------------------------------

// The Moon's and the Sun's apparent longitudes' difference less `angle`, in (-180, 180].
double PhaseOffset(double jdUt, double angle) {
    return Wrap180(Geocentric(TSkyBody::Moon, jdUt).Longitude -
                   Geocentric(TSkyBody::Sun, jdUt).Longitude - angle);
}

// The mean synodic month (Meeus, chapter 49) and the elongation's mean daily growth.
constexpr double SynodicMonth = 29.530588861;
constexpr double SynodicRate = 360.0 / SynodicMonth;

// The moment near `guess` when the offset is zero, by Newton's method with the rate measured
// over an hour.
double SolvePhase(double guess, double angle) {
    double t = guess;
    for (int i = 0; i < 8; ++i) {
        const double f = PhaseOffset(t, angle);
        const double rate = Wrap180(PhaseOffset(t + 1.0 / 24.0, angle) - f) * 24.0;
        const double step = f / (rate > 1.0 ? rate : SynodicRate);
        t -= step;
        if (std::fabs(step) < 1e-6) break;
    }
    return t;
}

std::string_view PhaseName(double elongation) {
    constexpr double Margin = 12.0;
    const double e = Wrap360(elongation);
    if (e < Margin || e >= 360.0 - Margin) return NewMoonText;
    if (e < 90.0 - Margin) return WaxingCrescentText;
    if (e < 90.0 + Margin) return FirstQuarterText;
    if (e < 180.0 - Margin) return WaxingGibbousText;
    if (e < 180.0 + Margin) return FullMoonText;
    if (e < 270.0 - Margin) return WaningGibbousText;
    if (e < 270.0 + Margin) return LastQuarterText;
    return WaningCrescentText;
}

// ---- 7. The table --------------------------------------------------------------------------

std::string TimeText(const std::optional<double>& jdUt, TUtcOffset offset) {
    if (!jdUt) return std::string(NoTime);
    const TCivil c = LocalCivil(*jdUt, offset);
    std::string s;
    s.push_back(static_cast<char>('0' + c.Hour / 10));
    s.push_back(static_cast<char>('0' + c.Hour % 10));
    s.push_back(':');
    s.push_back(static_cast<char>('0' + c.Minute / 10));
    s.push_back(static_cast<char>('0' + c.Minute % 10));
    return s;
}

// One decimal; an azimuth that rounds up to 360 is 0.
std::string AngleText(double degrees, std::string_view separator, bool wraps) {
    double rounded = std::round(degrees * 10.0) / 10.0;
    if (wraps && rounded >= 360.0) rounded = 0.0;
    return FloatToStrF(rounded, 1, separator);
}

}  // namespace

std::string_view SkyBodyName(TSkyBody body) {
    const int planet = PlanetIndexOf(body);
    return planet < 0 ? MoonConstants[0].Name : PlanetConstants[static_cast<size_t>(planet)].Name;
}

int PlanetIndexOf(TSkyBody body) {
    switch (body) {
        case TSkyBody::Sun:
            return 0;
        case TSkyBody::Moon:
            return -1;
        case TSkyBody::Mercury:
            return 1;
        case TSkyBody::Venus:
            return 2;
        default:
            // Mars and on stand where the planet table has them, the Earth taking the Moon's.
            return static_cast<int>(body);
    }
}

TGeocentric Geocentric(TSkyBody body, double jdUt) {
    const double jdTt = TtFromUt(jdUt);
    const double T = (jdTt - J2000Jd) / DaysPerCentury;
    const TNutation n = NutationAt(T);
    const double trueObliquity = n.MeanObliquity + n.Obliquity;
    if (body == TSkyBody::Moon) {
        // Meeus's lunar theory gives the apparent place but for the nutation in longitude.
        const TEclipticPlace m = MoonOfDate(jdTt);
        const TVector ecliptic =
            FromSpherical(m.Longitude + n.Longitude, m.Latitude, m.Distance / KilometresPerAu);
        return FromEquatorialOfDate(R1(ecliptic, -trueObliquity), n, m.Distance / KilometresPerAu);
    }
    const TSeen seen = SeenFromEarth(PlanetIndexOf(body), jdTt);
    const TVector meanOfDate = PrecessToDate(R1(seen.Direction, -ObliquityJ2000), T);
    // The nutation: to the mean ecliptic of the date, along it by delta psi, back to the true
    // equator.
    const TVector trueOfDate = R1(R3(R1(meanOfDate, n.MeanObliquity), -n.Longitude), -trueObliquity);
    return FromEquatorialOfDate(trueOfDate, n, seen.Distance);
}

double ApparentSiderealTime(double jdUt) {
    const TNutation n = NutationAt((TtFromUt(jdUt) - J2000Jd) / DaysPerCentury);
    return Wrap360(MeanSiderealTime(jdUt) + n.Longitude * CosD(n.MeanObliquity + n.Obliquity));
}

double Refraction(double altitude) {
    // G. G. Bennett's formula as Saemundsson inverted it for the true altitude (Sky and
    // Telescope 72, 1986; Meeus eq. 16.4), in arcminutes; it holds down to a degree below the
    // horizon, then fades out over the next degree, so the apparent altitude stays continuous.
    if (altitude < -2.0) return 0.0;
    const double h = altitude < -1.0 ? -1.0 : altitude;
    const double r = 1.02 / std::tan(Rad(h + 10.3 / (h + 5.11))) / 60.0;
    // At the zenith the formula leaves a hundred-thousandth of a degree; it is no lift.
    const double lift = r < 0.0 ? 0.0 : r;
    return altitude < -1.0 ? lift * (altitude + 2.0) : lift;
}

THorizontal Horizontal(TSkyBody body, double jdUt, const TPlace& place) {
    return TopocentricAt(body, jdUt, place).Horizontal;
}

THorizontal EclipticHorizontal(double longitude, double jdUt, const TPlace& place) {
    const double jdTt = TtFromUt(jdUt);
    const TNutation n = NutationAt((jdTt - J2000Jd) / DaysPerCentury);
    const TVector v = R1(FromSpherical(longitude, 0.0, 1.0), -(n.MeanObliquity + n.Obliquity));
    // A distance so great that the parallax vanishes.
    return TopocentricOf(FromEquatorialOfDate(v, n, 1e12), jdUt, jdTt, place).Horizontal;
}

double StandardAltitude(TSkyBody body, double jdUt) {
    // The refraction at the horizon, 34', and the Sun's mean semidiameter, 16' (Meeus, ch. 15).
    constexpr double HorizonRefraction = 34.0 / 60.0;
    if (body == TSkyBody::Sun) return -HorizonRefraction - 16.0 / 60.0;
    if (body != TSkyBody::Moon) return -HorizonRefraction;
    // The Moon's semidiameter is 0.2725 of its horizontal parallax (its radius over the
    // Earth's); the parallax itself is in the topocentric altitude already.
    const double distanceKm = MoonOfDate(TtFromUt(jdUt)).Distance;
    return -HorizonRefraction - 0.2725 * AsinD(EarthRadiusKm / distanceKm);
}

TRiseSet RiseTransitSet(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset) {
    const TCivil today = LocalCivil(jdUt, offset);
    const TCivil tomorrow =
        CivilFromJd(JdFromCivil({today.Year, today.Month, today.Day, 0, 0}) + 1.0);
    const double start = UtFromLocal({today.Year, today.Month, today.Day, 0, 0}, offset);
    const double end = UtFromLocal({tomorrow.Year, tomorrow.Month, tomorrow.Day, 0, 0}, offset);
    auto height = [&](double t) {
        return Horizontal(body, t, place).Altitude - StandardAltitude(body, t);
    };
    auto hourAngle = [&](double t) { return TopocentricAt(body, t, place).HourAngle; };
    // Both from one evaluation at each step.
    struct TSample {
        double Height, HourAngle;
    };
    auto sample = [&](double t) {
        const TTopocentric top = TopocentricAt(body, t, place);
        return TSample{top.Horizontal.Altitude - StandardAltitude(body, t), top.HourAngle};
    };
    TRiseSet r;
    bool above = false, below = false;
    const int steps = static_cast<int>(std::ceil((end - start) / SearchStep));
    double t0 = start;
    TSample s0 = sample(t0);
    for (int i = 1; i <= steps; ++i) {
        const double t1 = i == steps ? end : start + i * SearchStep;
        const TSample s1 = sample(t1);
        (s0.Height >= 0.0 ? above : below) = true;
        if (s0.Height < 0.0 && s1.Height >= 0.0 && !r.Rise) r.Rise = Bisect(height, t0, t1);
        if (s0.Height >= 0.0 && s1.Height < 0.0 && !r.Set) r.Set = Bisect(height, t0, t1);
        // The meridian is where the hour angle passes zero growing, not where it wraps.
        if (s0.HourAngle < 0.0 && s1.HourAngle >= 0.0 && s1.HourAngle - s0.HourAngle < 90.0 &&
            !r.Transit)
            r.Transit = Bisect(hourAngle, t0, t1);
        t0 = t1;
        s0 = s1;
    }
    (s0.Height >= 0.0 ? above : below) = true;
    // An event at the next midnight belongs to the next day.
    for (std::optional<double>* e : {&r.Rise, &r.Transit, &r.Set}) {
        if (*e && **e >= end) e->reset();
    }
    if (!r.Rise && !r.Set) r.Day = above && !below ? TSkyDay::AlwaysUp : below && !above ? TSkyDay::NeverUp : TSkyDay::RisesOrSets;
    return r;
}

TElongation Elongation(TSkyBody body, double jdUt) {
    const TGeocentric sun = Geocentric(TSkyBody::Sun, jdUt);
    const TGeocentric g = Geocentric(body, jdUt);
    const TVector a = FromSpherical(sun.RightAscension, sun.Declination, 1.0);
    const TVector b = FromSpherical(g.RightAscension, g.Declination, 1.0);
    const double c = a.X * b.X + a.Y * b.Y + a.Z * b.Z;
    const TVector cross{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    TElongation e;
    e.Degrees = Atan2D(cross.Length(), c);
    e.East = Wrap180(g.Longitude - sun.Longitude) > 0.0;
    return e;
}

double NextLunarPhase(double jdUt, double angle) {
    const double ahead = Wrap360(-PhaseOffset(jdUt, angle));
    double t = SolvePhase(jdUt + ahead / SynodicRate, angle);
    // A guess a few hours off may fall to the phase just passed.
    if (t <= jdUt) t = SolvePhase(t + SynodicMonth, angle);
    return t;
}

TMoonPhase MoonPhase(double jdUt) {
    TMoonPhase p;
    const TGeocentric sun = Geocentric(TSkyBody::Sun, jdUt);
    const TGeocentric moon = Geocentric(TSkyBody::Moon, jdUt);
    const double psi = Elongation(TSkyBody::Moon, jdUt).Degrees;
    // The phase angle at the Moon from the elongation and the distances (Meeus eq. 48.3).
    const double i = Atan2D(sun.DistanceAu * SinD(psi), moon.DistanceAu - sun.DistanceAu * CosD(psi));
    p.LitFraction = (1.0 + CosD(i)) / 2.0;
    const double elongation = Wrap360(moon.Longitude - sun.Longitude);
    p.Name = PhaseName(elongation);
    double lastNew = SolvePhase(jdUt - elongation / SynodicRate, 0.0);
    if (lastNew > jdUt) lastNew = SolvePhase(lastNew - SynodicMonth, 0.0);
    p.AgeDays = jdUt - lastNew;
    p.NextNewMoon = NextLunarPhase(jdUt, 0.0);
    p.NextFullMoon = NextLunarPhase(jdUt, 180.0);
    return p;
}

std::string Visibility(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset) {
    return VisibilityOfDay(body, jdUt, place, RiseTransitSet(TSkyBody::Sun, jdUt, place, offset),
                           RiseTransitSet(body, jdUt, place, offset).Day);
}

std::string VisibilityOfDay(TSkyBody body, double jdUt, const TPlace& place,
                            const TRiseSet& sunDay, TSkyDay bodyDay) {
    if (body == TSkyBody::Sun) {
        if (sunDay.Day == TSkyDay::AlwaysUp) return std::string(PolarDayText);
        if (sunDay.Day == TSkyDay::NeverUp) return std::string(PolarNightText);
        const double h = Horizontal(body, jdUt, place).Altitude;
        // The twilights end with the Sun's centre at 6, 12 and 18 degrees below the horizon.
        if (h >= StandardAltitude(body, jdUt)) return std::string(DayText);
        if (h >= -6.0) return std::string(CivilTwilightText);
        if (h >= -12.0) return std::string(NauticalTwilightText);
        if (h >= -18.0) return std::string(AstronomicalTwilightText);
        return std::string(NightText);
    }
    const TElongation e = Elongation(body, jdUt);
    // Mercury, Venus and the thin Moon show in a bright twilight 10 degrees from the Sun; the
    // outer planets need a darker one.
    const double nearSun =
        body == TSkyBody::Moon || body == TSkyBody::Mercury || body == TSkyBody::Venus ? 10.0 : 15.0;
    std::string_view words;
    if (e.Degrees < nearSun) {
        words = NearSunText;
    } else if (bodyDay == TSkyDay::NeverUp) {
        words = BelowHorizonText;
    } else if (sunDay.Day == TSkyDay::AlwaysUp && body != TSkyBody::Moon) {
        words = PolarDayHiddenText;
    } else if (e.Degrees >= 150.0) {
        words = AllNightText;
    } else if (e.East) {
        words = e.Degrees < 90.0 ? EveningText : EveningNightText;
    } else {
        words = e.Degrees < 90.0 ? MorningText : NightMorningText;
    }
    std::string out(words);
    // Uranus is at the limit of the eye in a dark sky; Neptune and Pluto are beyond it.
    if (words != NearSunText && words != BelowHorizonText && words != PolarDayHiddenText &&
        (body == TSkyBody::Uranus || body == TSkyBody::Neptune || body == TSkyBody::Pluto))
        out += TelescopeText;
    return out;
}

std::string SkyTitle(const TPlace& place) { return std::string(TitlePrefix) + place.Name; }

std::string SkyTable(double jdUt, const TPlace& place, TUtcOffset offset,
                     std::string_view decimalSeparator) {
    const std::string coordinates =
        FormatCoordinates(place.Latitude, place.Longitude, decimalSeparator);
    // A place given by its coordinates is named by them, here with the locale's separator.
    std::string out(TitlePrefix);
    if (place.Name == FormatCoordinates(place.Latitude, place.Longitude, ",")) {
        out.append(coordinates);
    } else {
        out.append(place.Name).append(" (").append(coordinates).append(")");
    }
    out.append(", ").append(FormatCivil(LocalCivil(jdUt, offset))).append(LocalTimeText);
    out.push_back('\n');
    out.append(TableColumns);
    const TRiseSet sunDay = RiseTransitSet(TSkyBody::Sun, jdUt, place, offset);
    for (TSkyBody body : SkyBodies) {
        const THorizontal h = Horizontal(body, jdUt, place);
        const TRiseSet r = body == TSkyBody::Sun ? sunDay : RiseTransitSet(body, jdUt, place, offset);
        out.append(SkyBodyName(body)).push_back('\t');
        out.append(AngleText(h.ApparentAltitude, decimalSeparator, false)).push_back('\t');
        out.append(AngleText(h.Azimuth, decimalSeparator, true)).push_back('\t');
        out.append(TimeText(r.Rise, offset)).push_back('\t');
        out.append(TimeText(r.Transit, offset)).push_back('\t');
        out.append(TimeText(r.Set, offset)).push_back('\t');
        if (body == TSkyBody::Sun) {
            out.append(NoTime);
        } else {
            out.append(AngleText(Elongation(body, jdUt).Degrees, decimalSeparator, false));
        }
        out.push_back('\t');
        out.append(VisibilityOfDay(body, jdUt, place, sunDay, r.Day)).push_back('\n');
    }
    return out;
}

TSkyTableAnswer SkyTableFor(std::string_view date, std::string_view place, double nowJdUt,
                            TUtcOffset offset, std::string_view decimalSeparator) {
    const std::optional<double> jdUt =
        date.empty() ? std::optional<double>(nowJdUt) : ParseDateArgument(date, offset);
    if (!jdUt) return {std::string(BadDateText) + "\n", false};
    const std::optional<TPlace> where = place.empty() ? DefaultPlace() : ParsePlace(place);
    if (!where) return {std::string(BadPlaceText) + "\n", false};
    return {SkyTable(*jdUt, *where, offset, decimalSeparator), true};
}
