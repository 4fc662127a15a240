#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "calendar.h"
#include "catalogue.h"
#include "places.h"

// The sky from a place on the Earth: where the Sun, the Moon and the planets stand above the
// horizon at a moment, when they rise, culminate and set, how far from the Sun they are, and
// the Moon's phase.
//
// Moments are Julian Dates in UT (the rotation of the Earth is taken as UT, UT1 - UT never
// exceeding a second). Angles are in degrees. Altitude is above the horizon, azimuth from the
// north through the east (90 east, 180 south, 270 west), in [0, 360).

// The bodies of the sky, in the order of the table.
enum class TSkyBody { Sun, Moon, Mercury, Venus, Mars, Jupiter, Saturn, Uranus, Neptune, Pluto };
inline constexpr int SkyBodyCount = 10;
inline constexpr std::array<TSkyBody, SkyBodyCount> SkyBodies = {
    TSkyBody::Sun,     TSkyBody::Moon,   TSkyBody::Mercury, TSkyBody::Venus,   TSkyBody::Mars,
    TSkyBody::Jupiter, TSkyBody::Saturn, TSkyBody::Uranus,  TSkyBody::Neptune, TSkyBody::Pluto};
// The body's name as the program shows it ("Slunce", "Měsíc", "Merkur" …).
std::string_view SkyBodyName(TSkyBody body, TLanguage language);
// The body's index in the planet table (0 for the Sun), or -1 for the Moon.
int PlanetIndexOf(TSkyBody body);

// The astronomical unit in kilometres (IAU 2012 resolution B2: 149 597 870.700 km).
inline constexpr double KilometresPerAu = 149597870.7;

// Where a body is seen from the centre of the Earth: apparent right ascension and declination
// for the true equator and equinox of the date, the apparent ecliptic longitude and latitude of
// the date, and the distance from the Earth in AU.
struct TGeocentric {
    double RightAscension = 0.0;
    double Declination = 0.0;
    double Longitude = 0.0;
    double Latitude = 0.0;
    double DistanceAu = 0.0;
};
TGeocentric Geocentric(TSkyBody body, double jdUt);

// Where a body is seen from the place: the altitude of its centre without the air (the
// geometric one, with the parallax of the place), the altitude that the standard refraction
// lifts it to (what the eye sees, 10 °C and 1010 hPa), and the azimuth.
struct THorizontal {
    double Altitude = 0.0;
    double ApparentAltitude = 0.0;
    double Azimuth = 0.0;
};
THorizontal Horizontal(TSkyBody body, double jdUt, const TPlace& place);
// Where the point of the ecliptic of the date at this longitude is seen from the place (no
// parallax: it is infinitely far).
THorizontal EclipticHorizontal(double longitude, double jdUt, const TPlace& place);
// The apparent sidereal time at Greenwich, in degrees.
double ApparentSiderealTime(double jdUt);
// The lift of the standard refraction (Saemundsson) at a geometric altitude, 0 far below the
// horizon.
double Refraction(double altitude);

// The geometric altitude of a body's centre at its rising and setting: a planet's centre, the
// Sun's upper limb, the Moon's upper limb at its distance (with its parallax), each under the
// standard refraction at the horizon, 34 arcminutes.
double StandardAltitude(TSkyBody body, double jdUt);

// A body's rising, culmination and setting in one local calendar day. Each is the first of
// that day (UT moments), or none; the body's day says why there is no rising or setting.
enum class TSkyDay {
    RisesOrSets,  // it crosses the standard altitude at least once
    AlwaysUp,     // above it the whole day: circumpolar, for the Sun the polar day
    NeverUp,      // below it the whole day: for the Sun the polar night
};
struct TRiseSet {
    std::optional<double> Rise;
    std::optional<double> Transit;  // the upper culmination
    std::optional<double> Set;
    TSkyDay Day = TSkyDay::RisesOrSets;
};
// For the local day that holds the moment jdUt.
TRiseSet RiseTransitSet(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset);

// The angle between the body and the Sun seen from the centre of the Earth, in [0, 180], and
// on which side: east (an evening body) when the body's longitude is ahead of the Sun's.
struct TElongation {
    double Degrees = 0.0;
    bool East = false;
};
TElongation Elongation(TSkyBody body, double jdUt);

// The Moon's phase: the lit fraction of its disc, its age in days since the last new moon,
// the name of the phase and the next new and full moon (UT moments after jdUt).
struct TMoonPhase {
    double LitFraction = 0.0;
    double AgeDays = 0.0;
    TText Name;
    double NextNewMoon = 0.0;
    double NextFullMoon = 0.0;
};
TMoonPhase MoonPhase(double jdUt);
// Its lit fraction alone, as MoonPhase gives it, without seeking the phases (the chart's).
double MoonLitFraction(double jdUt);
// The first moment after jdUt when the Moon's apparent longitude is ahead of the Sun's by
// `angle` degrees (0 new moon, 90 first quarter, 180 full moon, 270 last quarter).
double NextLunarPhase(double jdUt, double angle);

// When and where a body can be seen in words ("večer na západě", "celou noc" …); for the Sun
// the state of the day at the moment ("den", "občanský soumrak" …, "polární noc").
std::string Visibility(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset,
                       TLanguage language);
// The same from the Sun's day and the body's, when they are known already.
std::string VisibilityOfDay(TSkyBody body, double jdUt, const TPlace& place, const TRiseSet& sunDay,
                            TSkyDay bodyDay, TLanguage language);

// The nearest of the eight points of the compass to an azimuth, from the north through the
// east: "S", "SV", "V", "JV", "J", "JZ", "Z", "SZ" in Czech.
std::string_view CompassPoint(double azimuth, TLanguage language);

// A UT moment as the local time "HH:MM", or "—" for none: the times of the table and the facts.
std::string SkyTimeText(const std::optional<double>& jdUt, TUtcOffset offset);
// An angle in degrees with one decimal and the locale's separator, without the sign of degrees;
// with `wraps` (an azimuth), a value that rounds up to 360 is 0.
std::string SkyAngleText(double degrees, std::string_view separator, bool wraps);

// The message that opens the sky of a place: "Obloha – " and the place's name.
std::string SkyTitle(const TPlace& place, TLanguage language);

// The table that "orbitrax --obloha" prints and the page gives: a header with the place, its
// coordinates and the moment in local time, then tab-separated lines with a header row: body,
// altitude (with refraction) and azimuth with one decimal, rise, culmination and set in local
// time "HH:MM" or "—", elongation with one decimal ("—" for the Sun), visibility; each line
// ending with '\n'.
std::string SkyTable(double jdUt, const TPlace& place, TUtcOffset offset,
                     std::string_view decimalSeparator, TLanguage language);

// The table for a date text and a place text as a user gives them (the command line, the
// page's address): an empty date is the moment nowJdUt, an empty place Praha. A text that is
// no date or no place is answered with the one line that says so (BadDateText, BadPlaceText)
// and Ok false.
struct TSkyTableAnswer {
    std::string Text;
    bool Ok = false;
};
TSkyTableAnswer SkyTableFor(std::string_view date, std::string_view place, double nowJdUt,
                            TUtcOffset offset, std::string_view decimalSeparator,
                            TLanguage language);
