#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "info.h"
#include "places.h"
#include "sky.h"
#include "skychart.h"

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

struct TSkyView {
    bool On = false;
    TPlace Place = DefaultPlace();
    TPlaceEntry Entry;
    // The question for the device's position that waits for its answer (0: none), and the
    // last one asked.
    int32_t PositionAsked = 0;
    int32_t PositionQuestions = 0;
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
extern const TText TopViewText;

// The key "g": opens the place entry.
void OpenPlaceEntry(TState& s, TTime now);
// A key while the entry is open: the virtual-key code and the character it typed.
void PlaceEntryKey(TState& s, uint16_t virtualKey, char32_t character, TTime now);
// Sets the place from a user's text (the page's ?misto=), saying nothing; a text that is no
// place changes nothing and gives false, to be answered with BadPlaceText.
bool SetPlaceText(TState& s, std::string_view text);
// The text of the page's place input (UTF-8), typed into the entry afresh and entered.
void EnterPlaceText(TState& s, std::string_view text, TTime now);

// "Moje poloha" (the page): the platform asks the device for its position only when the user
// asks, and answers with it or with why not. Only the first answer to the question that waits
// counts: one that comes after the wait, or to an older question, changes nothing.
//
//   idle --ask--> waiting for n, "Zjišťuji polohu…" (an open place entry closes)
//   waiting for n --found n--> idle, the place set to the position rounded to 0.01 degree
//   waiting for n --failed n--> idle, why in the message corner
//   waiting for n --ask--> waiting for n + 1
enum class TPositionFailure {
    NoPositioning,  // the platform cannot tell a position at all
    Refused,        // the user or the platform's settings refused it
    Unavailable,    // the device does not know it now
    Timeout,        // no answer within PositionWait
};
// How long the platform waits for the answer, the user's consent included.
constexpr std::chrono::seconds PositionWait{30};
// Asks; gives the question's number, for its answer.
int32_t AskPosition(TState& s, TTime now);
void PositionFound(TState& s, int32_t question, double latitude, double longitude, TTime now);
void PositionFailed(TState& s, int32_t question, TPositionFailure why, TTime now);

// The facts of a body seen from the place at the moment shown: altitude and azimuth, rise,
// culmination and set in local time, elongation, visibility, distance; the Moon's phase.
std::string SkyFacts(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset,
                     std::string_view decimalSeparator, TLanguage language);
// "0" in the sky view: the facts of the followed body from the place (nothing for the Earth
// or when none is followed); "1" with the Earth followed: the Moon's. False when the key
// means nothing in the sky and is left to the top view.
bool ShowSkyFacts(TState& s, int32_t moonNumber, TTime now);
