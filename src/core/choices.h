#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "info.h"
#include "places.h"

struct TState;

// The user's choices that outlive a run: the text size, the switches of the orbits, the labels
// and the status line, and the place the sky is seen from. The platform keeps them as one short text (ChoicesText) where it
// keeps a user's settings, hands it back at the next start (ParseChoices), and is told of every
// change; the rules of what is kept and how it is read are all here, so both platforms agree.
//
// The text: a header line, then one "key=value" line per choice:
//
//   orbitrax-volby 1
//   pismo=2
//   drahy=1
//   popisky=0
//   radek=1
//   misto=Brno
//
// A line that is unknown or unreadable leaves its choice at the default; a text without the
// header is all defaults. The place is written as PlaceText writes it (a town's name, or the
// latitude and the longitude with six decimals) and read by ParsePlace.
struct TChoices {
    int32_t TextSize = 0;  // an index into TextScales (commands.h)
    bool ShowOrbits = true;
    bool ShowLabels = false;
    bool StatusShown = true;
    TPlace Place = DefaultPlace();
    friend bool operator==(const TChoices&, const TChoices&) = default;
};

TChoices ChoicesOf(const TState& s);
void ApplyChoices(TState& s, const TChoices& c);
std::string ChoicesText(const TChoices& c);
TChoices ParseChoices(std::string_view text);
// The menu's "Výchozí nastavení": the text size and the switches back to the default, and so
// remembered; the place stays (it is no matter of how the picture looks).
void RestoreDefaultChoices(TState& s, TTime now);
// What a start from the defaults keeps (--vychozi, ?vychozi): the defaults but the place of
// the kept text.
TChoices DefaultChoicesKeeping(std::string_view kept);
