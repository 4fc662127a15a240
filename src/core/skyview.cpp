/*
 * Handles the sky view's state in s.Sky: whether it is on, the place of observation, the line in
 * which a place is typed and the pending question for the device's position. A place arrives by
 * keys, as a whole text or from the device, and each way ends in ParsePlace, so a refused one
 * leaves the old place standing. Whole texts given to EnterPlaceText are replayed through
 * PlaceEntryKey as if typed. Position answers carry the number of their question, and one that no
 * longer matches is dropped. The facts are worked out afresh on request and shown, like the other
 * messages, through SetInfo.
 */
#include "skyview.h"

#include <cmath>
#include <limits>

#include "calendar.h"
#include "datemode.h"
#include "format.h"
#include "keyboard.h"
#include "lookup.h"
#include "state.h"

// Index
//   1. Texts.
//   2. The view and the place entry: the keys.
//   3. The device's position.
//   4. The facts from the place.
//
// The chart, its painting and its clicks: skychart.cpp.

namespace {

// ---- 1. Texts ------------------------------------------------------------------------------

constexpr TText PositionFailures[] = {
    N_("Poloha nezjištěna: tento prohlížeč ji nesděluje"),
    N_("Poloha nezjištěna: prohlížeč ji stránce nepovolil"),
    N_("Poloha nezjištěna: zařízení ji teď nezná"),
    N_("Poloha nezjištěna: odpověď nepřišla včas"),
};

// ---- 2. The keys ---------------------------------------------------------------------------

void ShowPlaceEntry(TState& s, TTime now, bool refused) {
    // The underscore stands as a cursor behind the typed text. A refusal adds its reason on a
    // second line, which goes with the next key because the message is then built anew.
    std::string text = Tr(s.Language, "Místo: %1_", s.Sky.Entry.Text);
    if (refused) text.append(1, InfoLineBreak).append(Tr(s.Language, BadPlaceText));
    SetInfo(s.Info, std::move(text), now, PlaceEntryLifetime);
}

// Empties the text as well, so whoever still needs it must parse it before this call.
void ClosePlaceEntry(TState& s) {
    s.Sky.Entry.Open = false;
    s.Sky.Entry.Text.clear();
}

// Writes the lead byte with the high bits, then six bits a byte. For U+010D, 0x10D >> 6 is 4 and
// gives C4, the low six bits are 0D and give 8D. Surrogates and values past 0x10FFFF are not
// tested here; IsPlaceCharacter keeps them out beforehand.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// Its thresholds must stay those of AppendUtf8, as the length limit is checked with this count
// before the bytes are written.
size_t Utf8Length(char32_t c) { return c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4; }

// A character a place's name or coordinates may hold: anything printable.
bool IsPlaceCharacter(char32_t c) {
    // Leaves out both ranges of control characters, and the surrogates and values past the last
    // code point, which have no valid UTF-8 form. A key that brings no character, passed as 0,
    // fails here too.
    return c >= 0x20 && c != 0x7F && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c < 0xE000) &&
           c <= 0x10FFFF;
}

// Stores the place first, because both messages read it back from the state. With the sky view off
// the message names the place alone, without the view's title.
void SetPlace(TState& s, TPlace place, TTime now) {
    s.Sky.Place = std::move(place);
    SetInfo(s.Info,
            s.Sky.On ? SkyTitle(s.Sky.Place, s.Language)
                     : Tr(s.Language, "Místo pozorování: %1", PlaceName(s.Sky.Place, s.Language)),
            now);
}

}  // namespace

const TText TopViewText = N_("Pohled na soustavu shora");

// Leaving the view does not end the date mode, even if entering the view started it.
void ToggleSkyView(TState& s, TTime now) {
    if (s.Sky.On) {
        s.Sky.On = false;
        SetInfo(s.Info, std::string(Tr(s.Language, TopViewText)), now);
        return;
    }
    // The sky is the sky of a moment: without one, it is now.
    if (!s.Date.On) StartDateMode(s, s.Date.NowJd(), now);
    s.Sky.On = true;
    SetInfo(s.Info, SkyTitle(s.Sky.Place, s.Language) + ", " + FormatCivil(ShownCivil(s)), now);
}

void OpenPlaceEntry(TState& s, TTime now) {
    s.Sky.Entry.Open = true;
    s.Sky.Entry.Text.clear();
    ShowPlaceEntry(s, now, false);
}

// Enter, Escape and Backspace are recognised by the key code or by the character, so a caller that
// has just one of them may pass 0 for the other. The tests for them come before the typing branch.
void PlaceEntryKey(TState& s, uint16_t virtualKey, char32_t character, TTime now) {
    std::string& text = s.Sky.Entry.Text;
    if (virtualKey == VK_RETURN || character == U'\r' || character == U'\n') {
        // Enter on nothing but spaces closes the entry and keeps the present place.
        if (text.find_first_not_of(' ') == std::string::npos) {
            ClosePlaceEntry(s);
            SetInfo(s.Info, {}, now);
            return;
        }
        std::optional<TPlace> place = ParsePlace(text);
        if (!place) {
            ShowPlaceEntry(s, now, true);  // the text stays, to be mended
            return;
        }
        // The place is already parsed here; closing empties the text that was read for it.
        ClosePlaceEntry(s);
        SetPlace(s, std::move(*place), now);
        return;
    }
    if (virtualKey == VK_ESCAPE || character == KeyEscape) {
        ClosePlaceEntry(s);
        SetInfo(s.Info, {}, now);
        return;
    }
    if (virtualKey == VK_BACK || character == 8 || character == 0x7F) {
        // The last character, with all its bytes.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.pop_back();
        // The loop has removed the continuation bytes, and this removes the lead byte: of C4 8D
        // first 8D goes, then C4. On an empty text both steps do nothing.
        if (!text.empty()) text.pop_back();
    } else if (IsPlaceCharacter(character) &&
               text.size() + Utf8Length(character) <= PlaceEntryLimit) {
        // The limit counts bytes, not characters. A character that would pass it is left out
        // whole, so the text is not cut inside a sequence.
        AppendUtf8(text, character);
    }
    // Reached by ignored keys as well, so they too renew the message and its lifetime.
    ShowPlaceEntry(s, now, false);
}

// Sets the place without any message and leaves an open entry alone; the caller learns of a
// refusal from the result.
bool SetPlaceText(TState& s, std::string_view text) {
    std::optional<TPlace> place = ParsePlace(text);
    if (!place) return false;
    s.Sky.Place = std::move(*place);
    return true;
}

// Opening the entry first discards what was half typed. The closing Enter then accepts or refuses
// the text as for a typed one, and after a refusal the entry stays open with the text in it.
void EnterPlaceText(TState& s, std::string_view text, TTime now) {
    OpenPlaceEntry(s, now);
    // UTF-8 decoded as typed characters; a byte that starts no character types nothing.
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of the sequence. Bytes 80 to BF continue a character and
        // cannot start one, so they get 0.
        const size_t length = lead < 0x80   ? 1
                              : lead >= 0xF0 ? 4
                              : lead >= 0xE0 ? 3
                              : lead >= 0xC0 ? 2
                                             : 0;
        // A sequence cut off by the end of the text is skipped a byte at a time, which also keeps
        // the inner loop within the text.
        if (length == 0 || i + length > text.size()) {
            ++i;
            continue;
        }
        // The shift leaves the payload bits of the lead byte. For C4 8D the mask is 0x7F >> 2 =
        // 0x1F, giving 4, and the next byte makes it (4 << 6) | 0x0D = 0x10D.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        bool whole = true;
        for (size_t k = 1; k < length; ++k) {
            const auto b = static_cast<unsigned char>(text[i + k]);
            whole = whole && (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        if (!whole) {
            // Moves on by one byte, not by the whole length, so a good character after a broken
            // lead survives: in C4 41 the letter A is still typed.
            ++i;
            continue;
        }
        PlaceEntryKey(s, 0, c, now);
        i += length;
    }
    PlaceEntryKey(s, VK_RETURN, U'\r', now);
}

// ---- 3. The device's position ---------------------------------------------------------------

int32_t AskPosition(TState& s, TTime now) {
    if (s.Sky.Entry.Open) ClosePlaceEntry(s);
    int32_t& n = s.Sky.PositionQuestions;
    // Starts again at 1 after the largest number, which avoids an overflow and keeps 0 free to
    // mean that no answer is awaited.
    n = n == std::numeric_limits<int32_t>::max() ? 1 : n + 1;
    // Remembers the newest question alone, so asking again makes an answer to the former one void.
    s.Sky.PositionAsked = s.Sky.PositionQuestions;
    // Up while the answer may come.
    SetInfo(s.Info, std::string(Tr(s.Language, "Zjišťuji polohu…")), now,
            PositionWait + std::chrono::seconds(1));
    return s.Sky.PositionAsked;
}

// The rounded coordinates go through PlaceText and ParsePlace, so the place takes the same form as
// one typed as coordinates: 50.0874 is taken as 50.09.
void PositionFound(TState& s, int32_t question, double latitude, double longitude, TTime now) {
    if (question == 0 || question != s.Sky.PositionAsked) return;
    // A hundredth of a degree, about a kilometre, moves no body of the sky by a pixel nor its
    // rising by a minute, and keeps where the user lives to the town.
    const auto hundredths = [](double v) { return std::round(v * 100.0) / 100.0; };
    // Not a number fails both comparisons.
    std::optional<TPlace> place;
    if (std::fabs(latitude) <= 90.0 && std::fabs(longitude) <= 180.0)
        place = ParsePlace(PlaceText({"", hundredths(latitude), hundredths(longitude)}));
    if (!place) {
        // The question must still be pending here, because PositionFailed makes the same check and
        // would otherwise say nothing. That is why PositionAsked is cleared further down.
        PositionFailed(s, question, TPositionFailure::Unavailable, now);
        return;
    }
    s.Sky.PositionAsked = 0;
    // An entry opened while the answer was on its way is closed and its text dropped.
    if (s.Sky.Entry.Open) ClosePlaceEntry(s);
    SetPlace(s, std::move(*place), now);
}

// Keeps the place as it was and ends the question. The reason is the index into PositionFailures,
// so those texts must stand in the order of the values of TPositionFailure.
void PositionFailed(TState& s, int32_t question, TPositionFailure why, TTime now) {
    if (question == 0 || question != s.Sky.PositionAsked) return;
    s.Sky.PositionAsked = 0;
    SetInfo(s.Info, std::string(Tr(s.Language, PositionFailures[static_cast<size_t>(why)])), now);
}


// ---- 4. The facts from the place -----------------------------------------------------------

namespace {

// An angle of the facts: as in the table, with the degree sign.
std::string Degrees(double value, std::string_view separator, bool wraps) {
    return SkyAngleText(value, separator, wraps) + "°";
}

void Line(std::string& out, std::string_view text) {
    out.append(text).push_back(InfoLineBreak);
}

}  // namespace

// The Sun's day is needed for any body's visibility; for the Sun itself the day already found is
// used again. Every line ends with InfoLineBreak, the last one included.
std::string SkyFacts(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset,
                     std::string_view sep, TLanguage l) {
    const bool sun = body == TSkyBody::Sun;
    const THorizontal h = Horizontal(body, jdUt, place);
    const TRiseSet day = RiseTransitSet(body, jdUt, place, offset);
    const TRiseSet sunDay = sun ? day : RiseTransitSet(TSkyBody::Sun, jdUt, place, offset);
    std::string out;
    Line(out, std::string(SkyBodyName(body, l)) + " – " + PlaceName(place, l) + ", " +
                  FormatCivil(LocalCivil(jdUt, offset)));
    Line(out, Tr(l, "Výška: %1, azimut: %2 (%3)", Degrees(h.ApparentAltitude, sep, false),
                 Degrees(h.Azimuth, sep, true), CompassPoint(h.Azimuth, l)));
    const std::string transit = SkyTimeText(day.Transit, offset);
    // A body that stays up has a culmination but no rising or setting to tell; one that stays
    // below the horizon gets no times at all.
    switch (day.Day) {
        case TSkyDay::RisesOrSets:
            Line(out, Tr(l, "Východ: %1, kulminace: %2, západ: %3", SkyTimeText(day.Rise, offset),
                         transit, SkyTimeText(day.Set, offset)));
            break;
        case TSkyDay::AlwaysUp:
            Line(out, sun ? Tr(l, "Polární den, Slunce nezapadá, kulminace: %1", transit)
                          : Tr(l, "Nezapadá (cirkumpolární), kulminace: %1", transit));
            break;
        case TSkyDay::NeverUp:
            Line(out, sun ? Tr(l, "Polární noc, Slunce nevychází")
                          : Tr(l, "Nevychází, celý den pod obzorem"));
            break;
    }
    if (!sun) {
        const TElongation e = Elongation(body, jdUt);
        const std::string degrees = Degrees(e.Degrees, sep, false);
        Line(out, e.East ? Tr(l, "Elongace: %1 východně od Slunce", degrees)
                         : Tr(l, "Elongace: %1 západně od Slunce", degrees));
    }
    const std::string visibility = VisibilityOfDay(body, jdUt, place, sunDay, day.Day, l);
    Line(out, sun ? Tr(l, "Denní doba: %1", visibility) : Tr(l, "Viditelnost: %1", visibility));
    const double au = Geocentric(body, jdUt).DistanceAu;
    // The Moon's distance is given in kilometres, since a thousandth of an au is about 150 000 km:
    // at some 384 400 km it would read just 0.003 au.
    if (body == TSkyBody::Moon) {
        Line(out, Tr(l, "Vzdálenost od Země: %1 km", IntToStr(RoundToInt64(au * KilometresPerAu))));
        const TMoonPhase phase = MoonPhase(jdUt);
        Line(out, Tr(l, "Fáze: %1, osvětleno %2 %", Tr(l, phase.Name),
                     IntToStr(RoundToInt64(phase.LitFraction * 100.0))));
        Line(out, Tr(l, "Stáří: %1 dne", FloatToStrF(phase.AgeDays, 1, sep)));
        Line(out, Tr(l, "Příští úplněk: %1", FormatCivil(LocalCivil(phase.NextFullMoon, offset))));
        Line(out, Tr(l, "Příští nov: %1", FormatCivil(LocalCivil(phase.NextNewMoon, offset))));
    } else {
        Line(out, Tr(l, "Vzdálenost od Země: %1 au", FloatToStrF(au, 3, sep)));
    }
    return out;
}

// Moon number 0 means the followed planet itself. The result tells whether the request was dealt
// with here: false comes back for the Earth, which is where the observer stands, and for moons
// other than the Earth's first.
bool ShowSkyFacts(TState& s, int32_t moonNumber, TTime now) {
    const int32_t planet = FollowedPlanet(s);
    constexpr int32_t Earth = 3;
    std::optional<TSkyBody> body;
    if (moonNumber == 1 && planet == Earth) {
        body = TSkyBody::Moon;
    } else if (moonNumber == 0 && planet != Earth) {
        if (planet < 0) return true;  // nothing chosen: nothing to say, as in the top view
        for (const TSkyBody b : SkyBodies) {
            if (PlanetIndexOf(b) == planet) body = b;
        }
    }
    // Also taken when no entry of SkyBodies has the followed planet's index.
    if (!body) return false;
    SetInfo(s.Info, SkyFacts(*body, s.Date.MomentUt, s.Sky.Place, s.Date.UtcOffset,
                             s.DecimalSeparator, s.Language),
            now);
    return true;
}
