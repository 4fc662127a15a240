#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "color.h"
#include "hittest.h"
#include "info.h"
#include "places.h"
#include "sky.h"

class TCanvas;
struct TState;

// The sky view: the whole sky seen from the place at the date mode's moment, as a school star
// chart shows it. The zenith is in the middle, the horizon is the rim; north is up and, as
// on a chart held overhead, east is to the left (S at the top, V left, J at the bottom, Z
// right). An altitude h lies (90 - h) / 90 of the radius from the middle, so the altitude
// circles are evenly spaced (the azimuthal equidistant projection).
//
//   top view --o--> sky view (the date mode started at the present if it was off)
//   sky view --o--> top view;  sky view --t (date mode off)--> top view, schematic motion
//
// The place entry, in the message corner, over either view:
//
//   closed --g--> open, empty
//   open --a character--> open, the character added;  --Backspace--> the last one removed
//   open --Enter, a place--> closed, the place set and named
//   open --Enter, nothing--> closed, nothing changed
//   open --Enter, anything else--> open, the text kept, BadPlaceText under it
//   open --Esc--> closed, nothing changed
//
// While the entry is open every key goes to it.
struct TPlaceEntry {
    bool Open = false;
    std::string Text;
};

// Where the chart lies on the surface: its middle and the radius of the horizon in pixels.
struct TSkyChart {
    int64_t CentreX = 0;
    int64_t CentreY = 0;
    int64_t Radius = 0;
};

// A body as the last painted chart shows it: its disc's middle and radius, if above the
// horizon.
struct TSkyMark {
    bool Shown = false;
    int64_t X = 0;
    int64_t Y = 0;
    int64_t Radius = 0;
};

struct TSkyView {
    bool On = false;
    TPlace Place = DefaultPlace();
    TPlaceEntry Entry;
    // What the last paint drew, for the clicks.
    TSkyChart Chart;
    std::array<TSkyMark, SkyBodyCount> Marks{};
};

// The longest text the place entry takes, in bytes.
constexpr size_t PlaceEntryLimit = 64;
// How long the open entry stays in the message corner without a key.
constexpr std::chrono::hours PlaceEntryLifetime{1};

// The key "o": into the sky view ("Obloha – Praha"), or back to the top view.
void ToggleSkyView(TState& s, TTime now);
// The message that leaving the sky view posts.
extern const std::string_view TopViewText;

// The key "g": opens the place entry.
void OpenPlaceEntry(TState& s, TTime now);
// A key while the entry is open: the virtual-key code and the character it typed.
void PlaceEntryKey(TState& s, uint16_t virtualKey, char32_t character, TTime now);
// Sets the place from a user's text (the page's ?misto=), saying nothing; a text that is no
// place changes nothing and gives false, to be answered with BadPlaceText.
bool SetPlaceText(TState& s, std::string_view text);

// The chart's place on a surface of this size, keeping clear of the status line (when
// shown), of the page's controls and leaving room for the letters of the directions.
TSkyChart SkyChartOf(const TState& s, const TCanvas& canvas);
// The surface point of an altitude and azimuth on the chart (below the horizon it lies
// outside the rim).
void SkyChartPoint(const TSkyChart& chart, double altitude, double azimuth, int64_t& x,
                   int64_t& y);
// The colour of the sky by the Sun's geometric altitude: day while the Sun's upper limb is up,
// then the civil, nautical and astronomical twilights, night below 18 degrees.
TColor SkyColour(double sunAltitude, double sunStandardAltitude);

// Paints the chart: the sky, the circles, the ecliptic, the Sun, the Moon with its lit part,
// the planets with their names, the directions.
void PaintSky(TCanvas& canvas, TState& s);

// The body whose mark on the last painted chart lies under (x, y), with a few pixels of
// slack: the Sun and the planets as the table's planets, the Moon as the first moon.
TBodyRef SkyBodyNear(const TState& s, int64_t x, int64_t y);

// The facts of a body seen from the place at the moment shown: altitude and azimuth, rise,
// culmination and set in local time, elongation, visibility, distance; the Moon's phase.
std::string SkyFacts(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset,
                     std::string_view decimalSeparator);
// "0" in the sky view: the facts of the followed body from the place (nothing for the Earth
// or when none is followed); "1" with the Earth followed: the Moon's. False when the key
// means nothing in the sky and is left to the top view.
bool ShowSkyFacts(TState& s, int32_t moonNumber, TTime now);
