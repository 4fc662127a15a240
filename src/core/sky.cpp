#include "sky.h"

#include "bodies.h"
#include "ephemeris.h"
#include "skyframe.h"
#include "vsop87.h"

// Where the bodies stand seen from the Earth and from a place on it.
//
// Index
//   1. Constants: the astronomical unit, the light time, the Earth and the Moon.
//   2. Geocentric places: the Earth from the barycentre, Saturn from VSOP87, the light time,
//      the Moon.
//   3. From the place: the parallax, altitude and azimuth.
//   4. The entry points: the bodies, the geocentric place, the horizon, the refraction, the
//      standard altitudes.
//
// The rotations, the precession and the nutation are in skyframe.cpp; rising and setting in
// riseset.cpp; elongation, the Moon's phase and visibility in skywords.cpp; the table in
// skytable.cpp.

namespace {

// ---- 1. Constants --------------------------------------------------------------------------

// The light time for an astronomical unit, in days (IERS Conventions 2010: 499.004 784 s).
constexpr double LightDaysPerAu = 499.004784 / 86400.0;
// The obliquity of the ecliptic at J2000 (IAU 1976), as the ephemeris uses it.
constexpr double ObliquityJ2000 = 84381.448 / 3600.0;
// The Earth's mass over the Moon's (IAU 2009 system of constants: 81.300 568).
constexpr double EarthMoonMassRatio = 81.300568;
// The Earth's equatorial radius in AU and its flattening's axis ratio (IAU 1976 and WGS 84:
// 6378.14 km, 1 - 1/298.257), as Meeus's chapter 40 uses them.
constexpr double EarthRadiusKm = 6378.14;
constexpr double PolarAxisRatio = 0.99664719;

// ---- 2. Geocentric places ------------------------------------------------------------------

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

// Saturn's place in the ecliptic of J2000 from VSOP87, whose ecliptic of the date is turned
// to the equator of the date, precessed back to J2000 and turned to its ecliptic.
TVector SaturnVector(double jdTt) {
    const TEclipticPlace p = SaturnOfDate(jdTt);
    const double T = (jdTt - J2000Jd) / DaysPerCentury;
    const TVector equatorOfDate =
        R1(FromSpherical(p.Longitude, p.Latitude, p.Distance), -NutationAt(T).MeanObliquity);
    return R1(PrecessFromDate(equatorOfDate, T), ObliquityJ2000);
}

// Saturn from VSOP87: Standish's elements leave its longitude up to 0.1 degrees off, which the
// view from the Earth shows whole. The other planets keep the elements of the top view.
TVector HeliocentricVector(int planet, double jdTt) {
    if (planet == 0) return {};
    if (planet == PlanetIndexOf(TSkyBody::Saturn)) return SaturnVector(jdTt);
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

// ---- 3. From the place ---------------------------------------------------------------------

// The apparent sidereal time at Greenwich, in degrees, from the nutation of the moment.
double SiderealTimeWith(const TNutation& n, double jdUt) {
    return MeanSiderealTime(jdUt) + n.Longitude * CosD(n.MeanObliquity + n.Obliquity);
}

// Where a body is seen from the place, the apparent sidereal time at Greenwich `gast` given.
TTopocentric TopocentricAtTime(const TGeocentric& g, double gast, const TPlace& place) {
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
    const double dec = Atan2D((SinD(g.Declination) - rhoSin * sinPi) * CosD(dAlpha), denominator);
    const double h = H - dAlpha;
    const double phi = place.Latitude;
    TTopocentric t;
    t.HourAngle = Wrap180(h);
    t.Horizontal.Altitude = AsinD(SinD(phi) * SinD(dec) + CosD(phi) * CosD(dec) * CosD(h));
    t.Horizontal.Azimuth = Wrap360(
        Atan2D(-CosD(dec) * SinD(h), SinD(dec) * CosD(phi) - CosD(dec) * SinD(phi) * CosD(h)));
    t.Horizontal.ApparentAltitude = t.Horizontal.Altitude + Refraction(t.Horizontal.Altitude);
    return t;
}

TTopocentric TopocentricOf(const TGeocentric& g, double jdUt, double jdTt, const TPlace& place) {
    const TNutation n = NutationAt((jdTt - J2000Jd) / DaysPerCentury);
    return TopocentricAtTime(g, SiderealTimeWith(n, jdUt), place);
}

}  // namespace

TTopocentric TopocentricAt(TSkyBody body, double jdUt, const TPlace& place) {
    return TopocentricOf(Geocentric(body, jdUt), jdUt, TtFromUt(jdUt), place);
}

// ---- 4. Entry points -----------------------------------------------------------------------

std::string_view SkyBodyName(TSkyBody body, TLanguage language) {
    const int planet = PlanetIndexOf(body);
    return Tr(language, planet < 0 ? MoonConstants[0].NameText
                                   : PlanetConstants[static_cast<size_t>(planet)].NameText);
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
    const TVector trueOfDate =
        R1(R3(R1(meanOfDate, n.MeanObliquity), -n.Longitude), -trueObliquity);
    return FromEquatorialOfDate(trueOfDate, n, seen.Distance);
}

double ApparentSiderealTime(double jdUt) {
    return Wrap360(SiderealTimeWith(NutationAt((TtFromUt(jdUt) - J2000Jd) / DaysPerCentury), jdUt));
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

TEclipticView::TEclipticView(double jdUt, const TPlace& place)
    : nutation_(NutationAt((TtFromUt(jdUt) - J2000Jd) / DaysPerCentury)),
      siderealTime_(SiderealTimeWith(nutation_, jdUt)),
      place_(place) {}

THorizontal TEclipticView::At(double longitude) const {
    const TNutation& n = nutation_;
    const TVector v = R1(FromSpherical(longitude, 0.0, 1.0), -(n.MeanObliquity + n.Obliquity));
    // A distance so great that the parallax vanishes.
    return TopocentricAtTime(FromEquatorialOfDate(v, n, 1e12), siderealTime_, place_).Horizontal;
}

THorizontal EclipticHorizontal(double longitude, double jdUt, const TPlace& place) {
    return TEclipticView(jdUt, place).At(longitude);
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
