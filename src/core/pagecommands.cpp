#include "pagecommands.h"

#include <algorithm>
#include <array>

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
    std::string_view Words;
};

constexpr TGesture Gestures[] = {
    {"pause", "dvojí klepnutí"},
    {"zoom-in", "roztažení prstů"},
    {"zoom-out", "sevření prstů"},
};

// The page's own command, which no key runs: the device's position as the place, asked of the
// browser only when the user chooses it (skyview.h). It stands in the panel after the place
// entry, and the page's place input offers it too.
constexpr std::string_view PositionId = "position";
constexpr std::string_view PositionLabel = "Moje poloha";

// The page's own words and signs.
constexpr std::string_view Texts[][2] = {
    {"menu", "Všechny příkazy"},
    {"more", "⋯"},
    {"pick", "Do středu …"},
    {"check", "✓"},
    {"date", "Datum a čas"},
    {"place", "Místo pozorování"},
    {PositionId, PositionLabel},
    {"confirm", "Potvrdit"},
    {"cancel", "Zrušit"},
};

constexpr std::array AllGroups = {TCommandGroup::Centre, TCommandGroup::Facts,
                                  TCommandGroup::Motion, TCommandGroup::View,
                                  TCommandGroup::Time,   TCommandGroup::Other};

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
    if (!s.Touch.InUse) return c.KeyName;
    for (const TGesture& g : Gestures) {
        if (g.Id == c.Id) return g.Words;
    }
    return {};
}

bool GroupCanAct(const TState& s, TCommandGroup g) {
    const auto commands = Commands();
    return std::any_of(commands.begin(), commands.end(), [&](const TCommand& c) {
        return c.Group == g && CommandEnabled(s, c);
    });
}

void AppendGroup(std::string& out, TCommandGroup g) {
    if (out.back() != '[') out += ',';
    out += "{\"id\":";
    AppendJsonString(out, GroupId(g));
    out += ",\"title\":";
    AppendJsonString(out, GroupTitle(g));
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

std::string CommandsJson(const TState& s) {
    std::string out = "{\"texts\":{";
    for (const auto& t : Texts) {
        if (out.back() != '{') out += ',';
        AppendJsonString(out, t[0]);
        out += ':';
        AppendJsonString(out, t[1]);
    }
    out += "},\"groups\":[";
    for (const TCommandGroup g : AllGroups) {
        if (GroupCanAct(s, g)) AppendGroup(out, g);
    }
    for (const TCommandGroup g : AllGroups) {
        if (!GroupCanAct(s, g)) AppendGroup(out, g);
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
    AppendJsonString(out, PositionLabel);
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
