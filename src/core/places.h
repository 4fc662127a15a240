#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "catalogue.h"

// Places on the Earth that the sky is seen from: a built-in table of towns, free coordinates,
// and what a user's text names.

// A place: its name as shown, and its geographic latitude (north positive) and longitude
// (east positive) in degrees, on the reference ellipsoid, at sea level.
struct TPlace {
    std::string Name;
    double Latitude = 0.0;
    double Longitude = 0.0;
    friend bool operator==(const TPlace&, const TPlace&) = default;
};

// A town of the built-in table: its Czech name, which is its key (Name), and the name in
// every language (Text).
struct TTown {
    TText Text;
    double Latitude;
    double Longitude;
    std::string_view Name() const { return Text.Czech(); }
};

// The towns in the order they are offered: the Czech regional capitals, Bratislava and Košice,
// then the world's cities.
std::span<const TTown> Towns();
// Praha, the place the sky is seen from until the user names another.
TPlace DefaultPlace();

// What a place text names, or nothing. Accepted: a town of the table by its name in any of the
// program's languages, its letters in any case and with or without diacritics ("Plzeň",
// "plzen", "ČESKÉ BUDĚJOVICE", "Vienna"; the place is named in Czech), or the latitude and
// the longitude in degrees with a decimal point, separated by a comma: "49.19,16.61",
// "-0.18, -78.47". The latitude lies in [-90, 90], the longitude in [-180, 180]; such a place
// is named by its coordinates.
std::optional<TPlace> ParsePlace(std::string_view text);
// A text that ParsePlace reads back as the place: a town's name, or the coordinates.
std::string PlaceText(const TPlace& place);
// The one line that answers a refused place text.
extern const TText BadPlaceText;

// "50,0875° s. š., 14,4214° v. d.": latitude and longitude with the hemispheres in the
// language, to four decimals at most, trailing zeros left out.
std::string FormatCoordinates(double latitude, double longitude,
                              std::string_view decimalSeparator,
                              TLanguage language = TLanguage::Czech);
// The place's name as shown in the language: a town's translated name, or the coordinates
// with the language's own decimal separator.
std::string PlaceName(const TPlace& place, TLanguage language);
