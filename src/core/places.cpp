#include "places.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <vector>

#include "format.h"

namespace {

// The town centres (the main square or the town hall), rounded to the hundredth of a degree
// (about a kilometre, which moves a rise by some four seconds), as any atlas or the gazetteer
// GeoNames gives them; Praha to the fourth decimal, the Old Town Square.
constexpr TTown TownTable[] = {
    // The seats of the Czech regions (Praha is also the Central Bohemian region's).
    {N_("Praha"), 50.0875, 14.4214},
    {N_("České Budějovice"), 48.97, 14.47},
    {N_("Plzeň"), 49.75, 13.38},
    {N_("Karlovy Vary"), 50.23, 12.87},
    {N_("Ústí nad Labem"), 50.66, 14.03},
    {N_("Liberec"), 50.77, 15.06},
    {N_("Hradec Králové"), 50.21, 15.83},
    {N_("Pardubice"), 50.04, 15.78},
    {N_("Jihlava"), 49.40, 15.59},
    {N_("Brno"), 49.19, 16.61},
    {N_("Olomouc"), 49.59, 17.25},
    {N_("Zlín"), 49.22, 17.67},
    {N_("Ostrava"), 49.84, 18.29},
    {N_("Bratislava"), 48.14, 17.11},
    {N_("Košice"), 48.72, 21.26},
    // The world, from north to south.
    {N_("Tromsø"), 69.65, 18.96},
    {N_("Reykjavík"), 64.15, -21.94},
    {N_("Moskva"), 55.76, 37.62},
    {N_("Londýn"), 51.51, -0.13},
    {N_("Berlín"), 52.52, 13.40},
    {N_("Varšava"), 52.23, 21.01},
    {N_("Paříž"), 48.86, 2.35},
    {N_("Vídeň"), 48.21, 16.37},
    {N_("Řím"), 41.90, 12.50},
    {N_("Madrid"), 40.42, -3.70},
    {N_("New York"), 40.71, -74.01},
    {N_("Peking"), 39.90, 116.41},
    {N_("Tokio"), 35.68, 139.69},
    {N_("Los Angeles"), 34.05, -118.24},
    {N_("Káhira"), 30.04, 31.24},
    {N_("Dillí"), 28.61, 77.21},
    {N_("Mexiko"), 19.43, -99.13},
    {N_("Singapur"), 1.29, 103.85},
    {N_("Quito"), -0.18, -78.47},
    {N_("Nairobi"), -1.29, 36.82},
    {N_("Rio de Janeiro"), -22.91, -43.17},
    {N_("Sydney"), -33.87, 151.21},
    {N_("Buenos Aires"), -34.60, -58.38},
    {N_("Kapské Město"), -33.92, 18.42},
};

// The letters of a name as they are compared: ASCII lowered, the Czech, Slovak and other
// accented letters of the table turned to their base letter, spaces kept.
std::string Folded(std::string_view text) {
    // Two-byte UTF-8 letters and their base: the lead byte 0xC3, 0xC4 or 0xC5 and the second.
    struct TFold {
        unsigned char Lead, Second;
        char Base;
    };
    static constexpr TFold Folds[] = {
        {0xC3, 0x81, 'a'}, {0xC3, 0xA1, 'a'}, {0xC3, 0x89, 'e'}, {0xC3, 0xA9, 'e'},
        {0xC3, 0x8D, 'i'}, {0xC3, 0xAD, 'i'}, {0xC3, 0x93, 'o'}, {0xC3, 0xB3, 'o'},
        {0xC3, 0x9A, 'u'}, {0xC3, 0xBA, 'u'}, {0xC3, 0x9D, 'y'}, {0xC3, 0xBD, 'y'},
        {0xC3, 0x98, 'o'}, {0xC3, 0xB8, 'o'}, {0xC3, 0x84, 'a'}, {0xC3, 0xA4, 'a'},
        {0xC3, 0x96, 'o'}, {0xC3, 0xB6, 'o'}, {0xC3, 0x94, 'o'}, {0xC3, 0xB4, 'o'},
        {0xC4, 0x8C, 'c'}, {0xC4, 0x8D, 'c'}, {0xC4, 0x8E, 'd'}, {0xC4, 0x8F, 'd'},
        {0xC4, 0x9A, 'e'}, {0xC4, 0x9B, 'e'}, {0xC4, 0xB9, 'l'}, {0xC4, 0xBA, 'l'},
        {0xC4, 0xBD, 'l'}, {0xC4, 0xBE, 'l'}, {0xC5, 0x87, 'n'}, {0xC5, 0x88, 'n'},
        {0xC5, 0x94, 'r'}, {0xC5, 0x95, 'r'}, {0xC5, 0x98, 'r'}, {0xC5, 0x99, 'r'},
        {0xC5, 0xA0, 's'}, {0xC5, 0xA1, 's'}, {0xC5, 0xA4, 't'}, {0xC5, 0xA5, 't'},
        {0xC5, 0xAE, 'u'}, {0xC5, 0xAF, 'u'}, {0xC5, 0xBD, 'z'}, {0xC5, 0xBE, 'z'},
    };
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<unsigned char>(text[i]);
        if (b >= 'A' && b <= 'Z') {
            out.push_back(static_cast<char>(b - 'A' + 'a'));
            continue;
        }
        if (b >= 0x80 && i + 1 < text.size()) {
            const auto next = static_cast<unsigned char>(text[i + 1]);
            bool folded = false;
            for (const TFold& f : Folds) {
                if (f.Lead == b && f.Second == next) {
                    out.push_back(f.Base);
                    folded = true;
                    break;
                }
            }
            if (folded) {
                ++i;
                continue;
            }
        }
        out.push_back(static_cast<char>(b));
    }
    return out;
}

// The towns' names in every language, folded once: a place typed into the entry is looked up
// at every key. In the order they are compared, language by language.
struct TFoldedTown {
    std::string Folded;
    size_t Town = 0;
};
const std::vector<TFoldedTown>& FoldedTownNames() {
    static const std::vector<TFoldedTown> names = [] {
        std::vector<TFoldedTown> all;
        for (const TLanguage language : AllLanguages) {
            for (size_t i = 0; i < std::size(TownTable); ++i)
                all.push_back({Folded(Tr(language, TownTable[i].Text)), i});
        }
        return all;
    }();
    return names;
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    return s;
}

// A plain decimal number: an optional sign, digits, optionally a point and digits; at most 15
// digits, so the digits are an exact whole number and one division rounds the value correctly.
// (Read by hand: not every standard library reads a double with from_chars.)
std::optional<double> ParseDegrees(std::string_view s) {
    s = Trimmed(s);
    size_t i = 0;
    const bool negative = i < s.size() && s[i] == '-';
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    double digitsValue = 0.0;
    double scale = 1.0;
    int digits = 0;
    bool point = false;
    for (; i < s.size(); ++i) {
        if (s[i] == '.' && !point) {
            point = true;
            continue;
        }
        if (s[i] < '0' || s[i] > '9' || ++digits > 15) return std::nullopt;
        digitsValue = digitsValue * 10.0 + (s[i] - '0');
        if (point) scale *= 10.0;
    }
    if (digits == 0) return std::nullopt;
    const double value = digitsValue / scale;
    return negative ? -value : value;
}

// Up to four decimals, the trailing zeros and a bare separator left out.
std::string Degrees(double value, std::string_view decimalSeparator) {
    std::string s = FloatToStrF(value, 4, decimalSeparator);
    const size_t separator = s.rfind(decimalSeparator);
    if (separator == std::string::npos) return s;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (s.size() == separator + decimalSeparator.size()) s.resize(separator);
    return s;
}

}  // namespace

const TText BadPlaceText =
    N_("Neznámé místo: zadejte město (např. Brno, Bratislava, Londýn) nebo zeměpisnou šířku "
       "a délku ve stupních (např. 49.19,16.61)");

std::span<const TTown> Towns() { return TownTable; }

TPlace DefaultPlace() {
    const TTown& t = TownTable[0];
    return {std::string(t.Name()), t.Latitude, t.Longitude};
}

std::optional<TPlace> ParsePlace(std::string_view text) {
    text = Trimmed(text);
    if (text.empty() || text.size() > 200) return std::nullopt;
    const std::string folded = Folded(text);
    for (const TFoldedTown& name : FoldedTownNames()) {
        if (name.Folded == folded) {
            const TTown& t = TownTable[name.Town];
            return TPlace{std::string(t.Name()), t.Latitude, t.Longitude};
        }
    }
    const size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<double> latitude = ParseDegrees(text.substr(0, comma));
    const std::optional<double> longitude = ParseDegrees(text.substr(comma + 1));
    if (!latitude || !longitude || std::fabs(*latitude) > 90.0 || std::fabs(*longitude) > 180.0)
        return std::nullopt;
    return TPlace{FormatCoordinates(*latitude, *longitude, ","), *latitude, *longitude};
}

std::string PlaceText(const TPlace& place) {
    if (const std::optional<TPlace> town = ParsePlace(place.Name); town && *town == place)
        return place.Name;
    // Six decimals, a tenth of a metre, with a point whatever the C library's locale.
    const auto degrees = [](double v) {
        // Not a number, which no place holds, is written as 0.
        const int64_t micro = std::isnan(v) ? 0 : std::llround(std::clamp(v, -180.0, 180.0) * 1e6);
        const int64_t whole = (micro < 0 ? -micro : micro) / 1000000;
        const int64_t part = (micro < 0 ? -micro : micro) % 1000000;
        char text[32];
        std::snprintf(text, sizeof text, "%s%lld.%06lld", micro < 0 ? "-" : "",
                      static_cast<long long>(whole), static_cast<long long>(part));
        return std::string(text);
    };
    return degrees(place.Latitude) + "," + degrees(place.Longitude);
}

std::string FormatCoordinates(double latitude, double longitude,
                              std::string_view decimalSeparator, TLanguage language) {
    const std::string north = Degrees(std::fabs(latitude), decimalSeparator);
    const std::string east = Degrees(std::fabs(longitude), decimalSeparator);
    // Translators: a latitude and a longitude in degrees: s. š. north, j. š. south, v. d. east,
    // z. d. west.
    if (latitude < 0.0) {
        return longitude < 0.0 ? Tr(language, "%1° j. š., %2° z. d.", north, east)
                               : Tr(language, "%1° j. š., %2° v. d.", north, east);
    }
    return longitude < 0.0 ? Tr(language, "%1° s. š., %2° z. d.", north, east)
                           : Tr(language, "%1° s. š., %2° v. d.", north, east);
}

std::string PlaceName(const TPlace& place, TLanguage language) {
    for (const TTown& t : TownTable) {
        if (place.Name == t.Name() && place.Latitude == t.Latitude && place.Longitude == t.Longitude)
            return std::string(Tr(language, t.Text));
    }
    if (place.Name != FormatCoordinates(place.Latitude, place.Longitude, ",")) return place.Name;
    return FormatCoordinates(place.Latitude, place.Longitude,
                             language == TLanguage::English ? "." : ",", language);
}
