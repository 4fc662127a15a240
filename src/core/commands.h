#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "catalogue.h"
#include "input.h"

struct TState;

// Every user command once: its label in menus and controls, its shortcut as shown, its group,
// and what it acts as. The key help, the desktop's menu and the page's controls are all built
// from this table, so none of them can name a command or a key the others lack. A command
// does exactly what its key (or the double click) does: there is one way to act.

// The menu's groups in the order they are shown: "Do středu ▸", "Údaje ▸", "Pohyb",
// "Zobrazení", "Čas", then saving, copying, the help and the about text, and last the
// languages, "Jazyk · Language ▸".
enum class TCommandGroup { Centre, Facts, Motion, View, Time, Other, Language };

// What a command acts as besides a key.
enum class TCommandInput {
    Key,          // the key in TCommand::Key
    DoubleClick,  // a double click: pauses or resumes the motion
    MenuOnly,     // no key: the menu's and the page's controls' own (RunMenuOnly)
};

struct TCommand {
    std::string_view Id;       // stable ASCII name, for the page and the tests
    TText Label;               // as a menu shows it when the state does not change it
    std::string_view KeyName;  // the shortcut as the Czech help and menus show it
    TCommandGroup Group;
    TCommandInput Input = TCommandInput::Key;
    TKeyInput Key{};
    // A shortcut said in words ("Mezerník", "dvojklik"), translated; empty where KeyName
    // names a key the same way in every language.
    TText KeyWords{};
};

// The table, grouped in menu order.
std::span<const TCommand> Commands();
// The entry with this id, or nullptr.
const TCommand* FindCommand(std::string_view id);

// The shortcut as the help and the menus show it in the language.
std::string_view ShortcutOf(TLanguage language, const TCommand& c);

// Runs a MenuOnly command.
void RunMenuOnly(TState& s, const TCommand& c, TTime now);

// Whether the command can do anything in this state: the facts of a body need a followed body
// and a moon of that number, the text size has its bounds, the steps of the date need the date
// mode.
bool CommandEnabled(const TState& s, const TCommand& c);
// The label for this state: "Pozastavit" or "Pokračovat", the followed planet's moons by name.
std::string CommandLabel(const TState& s, const TCommand& c);
// A switch that is on or off ("Dráhy", "Popisky", "Stavový řádek", "Reálný čas"), shown with
// a check mark.
enum class TCommandCheck { None, Off, On };
TCommandCheck CommandChecked(const TState& s, const TCommand& c);
// The group's name in the menu, and its id in the page's JSON.
std::string_view GroupTitle(TLanguage language, TCommandGroup g);
std::string_view GroupId(TCommandGroup g);

// The key help, laid out from the table: its text, and the ids of the commands it names, in
// order, each once.
struct THelpLayout {
    std::string Text;
    std::vector<std::string_view> Ids;
};
THelpLayout LayOutHelp(TLanguage language = TLanguage::Czech);

// The text sizes Ctrl+plus and Ctrl+minus step through, as multiples of the normal size.
inline constexpr double TextScales[] = {1.0, 1.5, 2.0, 3.0};
// The state's text size as a multiple of the normal size.
double TextScaleOf(const TState& s);
// Steps the text size up (+1), down (-1) or back to normal (0) and says so.
void ChangeTextSize(TState& s, int step, TTime now);
