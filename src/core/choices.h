#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "info.h"
#include "language.h"
#include "places.h"

struct TState;

// The user's choices that outlive a run: the text size, the switches of the orbits, the labels
// and the status line, the place the sky is seen from and the language chosen in the menu. The
// platform keeps them as one short text (ChoicesText) where it keeps a user's settings, hands it
// back at the next start (ParseChoices), and is told of every change; the rules of what is kept
// and how it is read are all here, so both platforms agree.
//
// The text: a header line, then one "key=value" line per choice:
//
//   orbitrax-volby 1
//   pismo=2
//   drahy=1
//   popisky=0
//   radek=1
//   misto=Brno
//   jazyk=en
//
// "jazyk" stands only once a language was chosen in the menu; without it the program speaks what
// the locale asks for (language.h). A line that is unknown or unreadable leaves its choice at the
// default; a text without the header is all defaults. The place is written as PlaceText writes
// it (a town's name, or the latitude and the longitude with six decimals) and read by ParsePlace.
struct TChoices {
    int32_t TextSize = 0;  // an index into TextScales (commands.h)
    bool ShowOrbits = true;
    bool ShowLabels = false;
    bool StatusShown = true;
    TPlace Place = DefaultPlace();
    std::optional<TLanguage> Language{};  // chosen in the menu; none: the locale's
    friend bool operator==(const TChoices&, const TChoices&) = default;
};

TChoices ChoicesOf(const TState& s);
void ApplyChoices(TState& s, const TChoices& c);
std::string ChoicesText(const TChoices& c);
TChoices ParseChoices(std::string_view text);
// The menu's "Výchozí nastavení": the text size and the switches back to the default, and so
// remembered; the place and the language stay (they are no matter of how the picture looks).
void RestoreDefaultChoices(TState& s, TTime now);
// What a start from the defaults keeps (--vychozi, ?vychozi): the defaults but the place of
// the kept text.
TChoices DefaultChoicesKeeping(std::string_view kept);

// The menu's languages: the program speaks `language` from now on, and says so in it; the
// choice is remembered and wins over the locale and over --jazyk or ?jazyk=.
void ChooseLanguage(TState& s, TLanguage language, TTime now);
// The language the locale asks for, and the one --jazyk or ?jazyk= asks for in this run.
void SetLocaleLanguage(TState& s, TLanguage language);
void AskLanguage(TState& s, TLanguage language);
