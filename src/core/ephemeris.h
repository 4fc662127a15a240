#pragma once

#include <array>
#include <string>
#include <string_view>

#include "bodies.h"
#include "calendar.h"

// Where the bodies really are at a moment, as angles in the plane of the ecliptic.
//
// Every angle here is an ecliptic longitude of J2000 (mean ecliptic and equinox of
// 2000-01-01 12:00 TT): 0 towards the equinox, growing counter-clockwise seen from the
// ecliptic's north pole, in degrees in [0, 360). The Sun's entry is 0. The planets' angles are
// heliocentric, the Moon's geocentric, and each other moon's is the direction from its planet
// to the moon projected on the ecliptic.
//
// The world of the picture is right-handed with +z towards the ecliptic's north pole, so a
// body's Angle, which runs from +x to +y, is its longitude: the schematic motion and the real
// one both turn counter-clockwise seen from the north. (The start view looks at the system
// from the south, where both appear clockwise; a left drag turns it over.)

struct TSkyAngles {
    std::array<double, PlanetCount> Planets{};  // in the order of the planet table
    std::array<double, MoonCount> Moons{};      // in the order of the moon table
};

// The longitudes at a moment of Terrestrial Time (a Julian Date), valid from 1000 to 3000.
TSkyAngles EclipticLongitudes(double jdTt);
// A place in ecliptic coordinates: longitude in [0, 360) and latitude in degrees, the
// distance in AU for a planet and in kilometres for the Moon.
struct TEclipticPlace {
    double Longitude = 0.0;
    double Latitude = 0.0;
    double Distance = 0.0;
};
// A planet's heliocentric place (1 to 9, the Earth's row being the Earth-Moon barycentre's) in
// the ecliptic of J2000, at a moment of TT, from the same elements as its longitude above, but
// for the barycentre and Mars, which take Standish's Table 1 from 1800 to 2100 too.
TEclipticPlace PlanetHeliocentric(int planet, double jdTt);
// The Moon's geocentric place in the mean ecliptic and equinox of the date, without nutation.
TEclipticPlace MoonOfDate(double jdTt);
// The general precession in longitude from J2000 to the date, in degrees.
double PrecessionInLongitude(double jdTt);

// TT - UT in seconds at a UT moment, from the long-term parabola of Morrison and Stephenson.
double DeltaTSeconds(double jdUt);
double TtFromUt(double jdUt);
// The body's Angle in the picture for an ecliptic longitude, in [0, 360).
double AngleOfLongitude(double longitude);

// Every body's Angle set for the UT moment jdUt, the bodies then placed and projected where
// those angles put them.
void SetAnglesFromDate(TState& s, double jdUt);

// The table that "orbitrax --poloha" prints: a header with the moment in local time, then one
// line per body, its name and its longitude with two decimals, the planets in table order and
// then the moons, each line ending with '\n'.
std::string PositionTable(double jdUt, TUtcOffset offset, std::string_view decimalSeparator,
                          TLanguage language = TLanguage::Czech);
