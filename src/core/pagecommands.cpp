#include "pagecommands.h"

#include <algorithm>
#include <array>

#include "catalogue.h"
#include "commands.h"
#include "json.h"
#include "state.h"

namespace {

// The buttons over the picture: what a finger needs most, at the edges where a thumb reaches.
// "⏯" and "⤢" are in no font the page ships: the page draws them as shapes.
enum class TPlace { Bottom, Side, Top };

struct TPageControl {
    std::string_view Id;
    std::string_view Sign;
    TPlace Place;
};

constexpr TPageControl Controls[] = {
    {"pause", "⏯", TPlace::Bottom},   {"slower", "«", TPlace::Bottom},
    {"faster", "»", TPlace::Bottom},  {"zoom-in", "+", TPlace::Side},
    {"zoom-out", "−", TPlace::Side},  {"fit", "⤢", TPlace::Side},
    {"help", "?", TPlace::Top},
};

// What a finger does for a command, as the touch help words it; the other commands have no
// gesture and show no shortcut on touch.
struct TGesture {
    std::string_view Id;
    TText Words;
};

constexpr TGesture Gestures[] = {
    {"pause", N_("dvojí klepnutí")},
    {"zoom-in", N_("roztažení prstů")},
    {"zoom-out", N_("sevření prstů")},
};

// The page's own command, which no key runs: the device's position as the place, asked of the
// browser only when the user chooses it (skyview.h). It stands in the panel after the place
// entry, and the page's place input offers it too.
constexpr std::string_view PositionId = "position";
constexpr TText PositionLabel = N_("Moje poloha");

// The page's own words and signs: a sign is the same in every language.
struct TPageText {
    std::string_view Id;
    TText Words;
    std::string_view Sign;
};

constexpr TPageText Texts[] = {
    {"menu", N_("Všechny příkazy"), {}},
    {"more", {}, "⋯"},
    {"pick", N_("Do středu …"), {}},
    {"check", {}, "✓"},
    {"date", N_("Datum a čas"), {}},
    {"place", N_("Místo pozorování"), {}},
    {PositionId, PositionLabel, {}},
    {"confirm", N_("Potvrdit"), {}},
    {"cancel", N_("Zrušit"), {}},
    // The page's title and language, for the browser and screen readers.
    {"title", N_("Orbitrax - © 2026 vývojový tým Orbitrax"), {}},
};

constexpr std::array AllGroups = {
    TCommandGroup::Centre, TCommandGroup::Facts, TCommandGroup::Motion,  TCommandGroup::View,
    TCommandGroup::Time,   TCommandGroup::Other, TCommandGroup::Language};

std::string_view PlaceId(TPlace p) {
    switch (p) {
        case TPlace::Bottom:
            return "bottom";
        case TPlace::Side:
            return "side";
        case TPlace::Top:
            break;
    }
    return "top";
}

std::string_view ShortcutShown(const TState& s, const TCommand& c) {
    if (!s.Touch.InUse) return ShortcutOf(s.Language, c);
    for (const TGesture& g : Gestures) {
        if (g.Id == c.Id) return Tr(s.Language, g.Words);
    }
    return {};
}

bool GroupCanAct(const TState& s, TCommandGroup g) {
    const auto commands = Commands();
    return std::any_of(commands.begin(), commands.end(), [&](const TCommand& c) {
        return c.Group == g && CommandEnabled(s, c);
    });
}

void AppendGroup(std::string& out, const TState& s, TCommandGroup g) {
    if (out.back() != '[') out += ',';
    out += "{\"id\":";
    AppendJsonString(out, GroupId(g));
    out += ",\"title\":";
    AppendJsonString(out, GroupTitle(s.Language, g));
    // Ten bodies as ten rows would fill a phone: the page offers them as one picker.
    out += ",\"picker\":";
    out += g == TCommandGroup::Centre ? "true" : "false";
    out += '}';
}

void AppendCommand(std::string& out, const TState& s, const TCommand& c) {
    if (out.back() != '[') out += ',';
    out += "{\"id\":";
    AppendJsonString(out, c.Id);
    out += ",\"label\":";
    AppendJsonString(out, CommandLabel(s, c));
    out += ",\"key\":";
    AppendJsonString(out, ShortcutShown(s, c));
    out += ",\"group\":";
    AppendJsonString(out, GroupId(c.Group));
    out += ",\"enabled\":";
    out += CommandEnabled(s, c) ? "true" : "false";
    if (const TCommandCheck check = CommandChecked(s, c); check != TCommandCheck::None) {
        out += ",\"checked\":";
        out += check == TCommandCheck::On ? "true" : "false";
    }
    if (c.Input == TCommandInput::DoubleClick) {
        out += ",\"running\":";
        out += s.Running ? "true" : "false";
    }
    out += '}';
}

}  // namespace

std::string_view SeedRefusedTextIn(TLanguage language) {
    return Tr(language,
              "Parametr seed musí být celé číslo od 0 do 4294967295;\rtělesa začínají v "
              "náhodných polohách.");
}

const std::string_view SeedRefusedText = SeedRefusedTextIn(TLanguage::Czech);

std::string CommandsJson(const TState& s) {
    std::string out;
    // Room for the whole table at once: some six thousand bytes in every language.
    out.reserve(8192);
    out = "{\"texts\":{";
    for (const TPageText& t : Texts) {
        if (out.back() != '{') out += ',';
        AppendJsonString(out, t.Id);
        out += ':';
        AppendJsonString(out, t.Words.Empty() ? t.Sign : Tr(s.Language, t.Words));
    }
    out += ",\"lang\":";
    AppendJsonString(out, LanguageCode(s.Language));
    out += "},\"groups\":[";
    for (const TCommandGroup g : AllGroups) {
        if (GroupCanAct(s, g)) AppendGroup(out, s, g);
    }
    for (const TCommandGroup g : AllGroups) {
        if (!GroupCanAct(s, g)) AppendGroup(out, s, g);
    }
    out += "],\"controls\":[";
    for (const TPageControl& c : Controls) {
        if (out.back() != '[') out += ',';
        out += "{\"id\":";
        AppendJsonString(out, c.Id);
        out += ",\"sign\":";
        AppendJsonString(out, c.Sign);
        out += ",\"place\":";
        AppendJsonString(out, PlaceId(c.Place));
        out += '}';
    }
    out += "],\"commands\":[";
    for (const TCommand& c : Commands()) AppendCommand(out, s, c);
    out += ",{\"id\":";
    AppendJsonString(out, PositionId);
    out += ",\"label\":";
    AppendJsonString(out, Tr(s.Language, PositionLabel));
    out += ",\"key\":\"\",\"group\":";
    AppendJsonString(out, GroupId(TCommandGroup::Time));
    out += ",\"enabled\":true,\"page\":true}";
    out += "],\"dateEntry\":{\"open\":";
    out += s.Date.Entry.Open ? "true" : "false";
    out += ",\"text\":";
    AppendJsonString(out, s.Date.Entry.Text);
    out += "},\"placeEntry\":{\"open\":";
    out += s.Sky.Entry.Open ? "true" : "false";
    out += ",\"text\":";
    AppendJsonString(out, s.Sky.Entry.Text);
    out += "}}";
    return out;
}
