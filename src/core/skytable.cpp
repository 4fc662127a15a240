/*
 * Formats the computed sky as text. SkyTableFor turns the date and place arguments into values and
 * passes them to SkyTable, which asks sky.h for the figures of one body after another and appends
 * them row by row. SkyTimeText and SkyAngleText write the single cells, and skyview.cpp words its
 * facts with them too, so both outputs round alike. Nothing is kept between calls.
 */
#include <cmath>

#include "datemode.h"
#include "format.h"
#include "sky.h"

// The sky table of "orbitrax --obloha" and of the page: a header with the place and the
// moment, then one tab-separated line a body, from the entry points of sky.h.

namespace {

// Fills a cell that has no value, so that a row keeps its number of columns.
constexpr std::string_view NoTime = "—";

}  // namespace

// Gives the dash for an event that does not happen. The digits are split by hand to keep the
// leading zero: hour 7 gives "07".
std::string SkyTimeText(const std::optional<double>& jdUt, TUtcOffset offset) {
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

std::string SkyAngleText(double degrees, std::string_view separator, bool wraps) {
    double rounded = std::round(degrees * 10.0) / 10.0;
    if (wraps && rounded >= 360.0) rounded = 0.0;
    return FloatToStrF(rounded, 1, separator);
}

std::string SkyTitle(const TPlace& place, TLanguage language) {
    return Tr(language, "Obloha – %1", PlaceName(place, language));
}

std::string SkyTable(double jdUt, const TPlace& place, TUtcOffset offset,
                     std::string_view decimalSeparator, TLanguage language) {
    const std::string coordinates =
        FormatCoordinates(place.Latitude, place.Longitude, decimalSeparator, language);
    // A place given by its coordinates is named by them, here with the locale's separator.
    const std::string where =
        place.Name == FormatCoordinates(place.Latitude, place.Longitude, ",")
            ? coordinates
            : PlaceName(place, language) + " (" + coordinates + ")";
    std::string out = Tr(language, "Obloha – %1, %2 místního času", where,
                         FormatCivil(LocalCivil(jdUt, offset)));
    out.push_back('\n');
    // Translators: the table's columns, separated by tabs (\t): body, altitude, azimuth,
    // rising, culmination, setting, elongation, visibility.
    out.append(Tr(language, "těleso\tvýška\tazimut\tvýchod\tkulminace\tzápad\telongace\tviditelnost\n"));
    // Found once before the loop: the visibility in each row needs the Sun's day, and the Sun's
    // own row reuses it.
    const TRiseSet sunDay = RiseTransitSet(TSkyBody::Sun, jdUt, place, offset);
    for (TSkyBody body : SkyBodies) {
        const THorizontal h = Horizontal(body, jdUt, place);
        const TRiseSet r =
            body == TSkyBody::Sun ? sunDay : RiseTransitSet(body, jdUt, place, offset);
        out.append(SkyBodyName(body, language)).push_back('\t');
        out.append(SkyAngleText(h.ApparentAltitude, decimalSeparator, false)).push_back('\t');
        out.append(SkyAngleText(h.Azimuth, decimalSeparator, true)).push_back('\t');
        out.append(SkyTimeText(r.Rise, offset)).push_back('\t');
        out.append(SkyTimeText(r.Transit, offset)).push_back('\t');
        out.append(SkyTimeText(r.Set, offset)).push_back('\t');
        // An elongation is measured from the Sun, so the Sun's own cell gets the dash.
        if (body == TSkyBody::Sun) {
            out.append(NoTime);
        } else {
            out.append(SkyAngleText(Elongation(body, jdUt).Degrees, decimalSeparator, false));
        }
        out.push_back('\t');
        out.append(VisibilityOfDay(body, jdUt, place, sunDay, r.Day, language)).push_back('\n');
    }
    return out;
}

// An empty date means nowJdUt and an empty place the default one. The date is checked first, so
// when both are wrong the answer names the date alone. The flag beside the text tells a table from
// an error message.
TSkyTableAnswer SkyTableFor(std::string_view date, std::string_view place, double nowJdUt,
                            TUtcOffset offset, std::string_view decimalSeparator,
                            TLanguage language) {
    const std::optional<double> jdUt =
        date.empty() ? std::optional<double>(nowJdUt) : ParseDateArgument(date, offset);
    if (!jdUt) return {BadDateTextIn(language) + "\n", false};
    const std::optional<TPlace> where = place.empty() ? DefaultPlace() : ParsePlace(place);
    if (!where) return {std::string(Tr(language, BadPlaceText)) + "\n", false};
    return {SkyTable(*jdUt, *where, offset, decimalSeparator, language), true};
}
