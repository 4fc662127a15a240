#include "commands.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "choices.h"
#include "datemode.h"
#include "format.h"
#include "keyboard.h"
#include "lookup.h"
#include "state.h"

namespace {

using G = TCommandGroup;

constexpr TKeyInput Char(char32_t c) { return {0, c, 0}; }
constexpr TKeyInput Virtual(uint16_t vk) { return {vk, 0, 0}; }
constexpr TKeyInput CtrlChar(char32_t c) { return {0, c, ModCtrl}; }
constexpr TKeyInput CtrlVirtual(uint16_t vk) { return {vk, 0, ModCtrl}; }

constexpr TCommand Table[] = {
    {"centre-s", "Slunce", "s", G::Centre, TCommandInput::Key, Char(U's')},
    {"centre-e", "Merkur", "e", G::Centre, TCommandInput::Key, Char(U'e')},
    {"centre-v", "Venuše", "v", G::Centre, TCommandInput::Key, Char(U'v')},
    {"centre-z", "Země", "z", G::Centre, TCommandInput::Key, Char(U'z')},
    {"centre-m", "Mars", "m", G::Centre, TCommandInput::Key, Char(U'm')},
    {"centre-j", "Jupiter", "j", G::Centre, TCommandInput::Key, Char(U'j')},
    {"centre-a", "Saturn", "a", G::Centre, TCommandInput::Key, Char(U'a')},
    {"centre-u", "Uran", "u", G::Centre, TCommandInput::Key, Char(U'u')},
    {"centre-n", "Neptun", "n", G::Centre, TCommandInput::Key, Char(U'n')},
    {"centre-p", "Pluto", "p", G::Centre, TCommandInput::Key, Char(U'p')},
    {"free", "Volný střed", "x", G::Centre, TCommandInput::Key, Char(U'x')},

    {"facts-0", "Těleso ve středu", "0", G::Facts, TCommandInput::Key, Char(U'0')},
    {"facts-1", "1. měsíc", "1", G::Facts, TCommandInput::Key, Char(U'1')},
    {"facts-2", "2. měsíc", "2", G::Facts, TCommandInput::Key, Char(U'2')},
    {"facts-3", "3. měsíc", "3", G::Facts, TCommandInput::Key, Char(U'3')},
    {"facts-4", "4. měsíc", "4", G::Facts, TCommandInput::Key, Char(U'4')},
    {"facts-5", "5. měsíc", "5", G::Facts, TCommandInput::Key, Char(U'5')},
    {"facts-6", "6. měsíc", "6", G::Facts, TCommandInput::Key, Char(U'6')},
    {"facts-7", "7. měsíc", "7", G::Facts, TCommandInput::Key, Char(U'7')},
    {"facts-8", "8. měsíc", "8", G::Facts, TCommandInput::Key, Char(U'8')},
    {"facts-9", "9. měsíc", "9", G::Facts, TCommandInput::Key, Char(U'9')},

    {"pause", "Pozastavit", "dvojklik", G::Motion, TCommandInput::DoubleClick, {}},
    {"faster", "Rychlost +0,1 dne", "Home", G::Motion, TCommandInput::Key, Virtual(VK_HOME)},
    {"slower", "Rychlost −0,1 dne", "End", G::Motion, TCommandInput::Key, Virtual(VK_END)},
    {"faster2", "Rychlost +2 dny", "Insert", G::Motion, TCommandInput::Key, Virtual(VK_INSERT)},
    {"slower2", "Rychlost −2 dny", "Delete", G::Motion, TCommandInput::Key, Virtual(VK_DELETE)},
    {"interval-shorter", "Interval vykreslování −5 ms", "Page Up", G::Motion, TCommandInput::Key,
     Virtual(VK_PRIOR)},
    {"interval-longer", "Interval vykreslování +5 ms", "Page Down", G::Motion, TCommandInput::Key,
     Virtual(VK_NEXT)},

    {"zoom-in", "Přiblížit", "+", G::View, TCommandInput::Key, Char(U'+')},
    {"zoom-out", "Oddálit", "-", G::View, TCommandInput::Key, Char(U'-')},
    {"fit", "Vše v záběru", "f", G::View, TCommandInput::Key, Char(U'f')},
    {"start-view", "Výchozí pohled", "Esc", G::View, TCommandInput::Key, {VK_ESCAPE, KeyEscape, 0}},
    {"orbits", "Dráhy", "Mezerník", G::View, TCommandInput::Key, Virtual(VK_SPACE)},
    {"labels", "Popisky", "l", G::View, TCommandInput::Key, Char(U'l')},
    {"status", "Stavový řádek", "i", G::View, TCommandInput::Key, Char(U'i')},
    {"text-larger", "Větší písmo", "Ctrl++", G::View, TCommandInput::Key, CtrlChar(U'+')},
    {"text-smaller", "Menší písmo", "Ctrl+-", G::View, TCommandInput::Key, CtrlChar(U'-')},
    {"text-normal", "Výchozí písmo", "Ctrl+0", G::View, TCommandInput::Key, CtrlChar(U'0')},
    {"fullscreen", "Celá obrazovka", "F11", G::View, TCommandInput::Key, Virtual(VK_F11)},

    {"date-now", "Skutečné polohy teď", "t", G::Time, TCommandInput::Key, Char(U't')},
    {"date-entry", "Zadat datum…", "d", G::Time, TCommandInput::Key, Char(U'd')},
    {"real-time", "Reálný čas", "r", G::Time, TCommandInput::Key, Char(U'r')},
    {"hour-back", "O hodinu zpět", ",", G::Time, TCommandInput::Key, Char(U',')},
    {"hour-on", "O hodinu vpřed", ".", G::Time, TCommandInput::Key, Char(U'.')},
    {"day-back", "O den zpět", "<", G::Time, TCommandInput::Key, Char(U'<')},
    {"day-on", "O den vpřed", ">", G::Time, TCommandInput::Key, Char(U'>')},
    {"week-back", "O týden zpět", "[", G::Time, TCommandInput::Key, Char(U'[')},
    {"week-on", "O týden vpřed", "]", G::Time, TCommandInput::Key, Char(U']')},
    {"month-back", "O měsíc zpět", "{", G::Time, TCommandInput::Key, Char(U'{')},
    {"month-on", "O měsíc vpřed", "}", G::Time, TCommandInput::Key, Char(U'}')},
    {"sky", "Obloha z místa", "o", G::Time, TCommandInput::Key, Char(U'o')},
    {"place-entry", "Zadat místo…", "g", G::Time, TCommandInput::Key, Char(U'g')},

    {"save", "Uložit obrázek", "Ctrl+S", G::Other, TCommandInput::Key, CtrlVirtual(VK_S)},
    {"copy", "Zkopírovat zprávu", "Ctrl+C", G::Other, TCommandInput::Key, CtrlVirtual(VK_C)},
    {"help", "Nápověda", "h, ?", G::Other, TCommandInput::Key, Char(U'h')},
    {"about", "O programu", "F1", G::Other, TCommandInput::Key, Virtual(VK_F1)},
    {"defaults", "Výchozí nastavení", "", G::Other, TCommandInput::MenuOnly, {}},
};

// The key help. "{id}" stands for the command's shortcut (its label for a command without
// one), "{id label}" for its label, and
// "{first..last}" for the shortcuts of a run of commands, "first–last"; everything else is
// the help's own wording.
constexpr std::string_view HelpLayout =
    "Orbitrax – klávesy a myš\r"
    "Tělesa do středu: {centre-s} {centre-s label}, {centre-e} {centre-e label}, "
    "{centre-v} {centre-v label}, {centre-z} {centre-z label}, {centre-m} {centre-m label},\r"
    "    {centre-j} {centre-j label}, {centre-a} {centre-a label}, {centre-u} {centre-u label}, "
    "{centre-n} {centre-n label}, {centre-p} {centre-p label}\r"
    "{free} volný střed · {start-view} výchozí pohled\r"
    "{facts-0} údaje o tělese ve středu · {facts-1..facts-9} údaje o jeho 1. až 9. měsíci\r"
    "{zoom-in} / {zoom-out} přiblížit / oddálit · {fit} vše v záběru\r"
    "{faster} / {slower} rychlost pohybu +0,1 / −0,1 dne za snímek\r"
    "{faster2} / {slower2} rychlost pohybu +2 / −2 dny za snímek\r"
    "{interval-shorter} / {interval-longer} interval vykreslování −5 / +5 ms\r"
    "{orbits} dráhy · {labels} popisky · {status} stavový řádek · {help} tato nápověda\r"
    "{date-now} skutečné polohy teď / zpět schematický pohyb · {date-entry} zadat datum "
    "(21. 12. 2020 17:14)\r"
    "    bez data jsou polohy a rychlosti těles schematické\r"
    "    v datu: {real-time} reálný čas · o hodinu zpět / vpřed {hour-back} / {hour-on} · "
    "o den {day-back} / {day-on}\r"
    "    o týden {week-back} / {week-on} · o měsíc {month-back} / {month-on}\r"
    "{sky} obloha z místa pozorování / zpět pohled shora · {place-entry} zadat místo "
    "(Brno, 49.19,16.61)\r"
    "{about} o programu · {fullscreen} celá obrazovka\r"
    "{copy} zkopírovat zprávu · {save} uložit obrázek do složky Obrázky\r"
    "{text-larger} / {text-smaller} / {text-normal} písmo větší / menší / výchozí\r"
    "volby zobrazení se pamatují · nabídka: {defaults}\r"
    "Myš:\r"
    "    klik na těleso: do středu a jeho údaje (na měsíc: jeho planeta a údaje měsíce)\r"
    "    levé tažení: otáčení a délka průmětu · pravé tažení: posun\r"
    "    prostřední tažení, kolečko: měřítko · {pause}: pozastavit a spustit pohyb\r"
    "    pravý klik, klávesa Menu, Shift+F10: nabídka příkazů";

const TCommand& Must(std::string_view id) {
    const TCommand* c = FindCommand(id);
    if (c == nullptr) throw std::logic_error("the key help names no command " + std::string(id));
    return *c;
}

}  // namespace

std::span<const TCommand> Commands() { return Table; }

const TCommand* FindCommand(std::string_view id) {
    for (const TCommand& c : Table) {
        if (c.Id == id) return &c;
    }
    return nullptr;
}

THelpLayout LayOutHelp() {
    THelpLayout help;
    std::string_view rest = HelpLayout;
    while (!rest.empty()) {
        const size_t open = rest.find('{');
        help.Text.append(rest.substr(0, open));
        if (open == std::string_view::npos) break;
        const size_t close = rest.find('}', open);
        const std::string_view inner = rest.substr(open + 1, close - open - 1);
        rest.remove_prefix(close + 1);
        if (const size_t space = inner.find(' '); space != std::string_view::npos) {
            help.Text.append(Must(inner.substr(0, space)).Label);
        } else if (const size_t dots = inner.find(".."); dots != std::string_view::npos) {
            const TCommand& first = Must(inner.substr(0, dots));
            const TCommand& last = Must(inner.substr(dots + 2));
            help.Text.append(first.KeyName).append("–").append(last.KeyName);
            for (const TCommand* c = &first; c <= &last; ++c) help.Ids.push_back(c->Id);
        } else {
            const TCommand& c = Must(inner);
            help.Text.append(c.KeyName.empty() ? c.Label : c.KeyName);
            help.Ids.push_back(c.Id);
        }
    }
    return help;
}

std::string_view GroupTitle(TCommandGroup g) {
    switch (g) {
        case G::Centre:
            return "Do středu";
        case G::Facts:
            return "Údaje";
        case G::Motion:
            return "Pohyb";
        case G::View:
            return "Zobrazení";
        case G::Time:
            return "Čas";
        case G::Other:
            break;
    }
    return "";
}

std::string_view GroupId(TCommandGroup g) {
    switch (g) {
        case G::Centre:
            return "centre";
        case G::Facts:
            return "facts";
        case G::Motion:
            return "motion";
        case G::View:
            return "view";
        case G::Time:
            return "time";
        case G::Other:
            break;
    }
    return "other";
}

namespace {

// The moon number of a facts command, 0 for the body in the middle, -1 for any other command.
int32_t FactsNumber(const TCommand& c) {
    if (c.Group != G::Facts) return -1;
    return static_cast<int32_t>(c.Key.Character - U'0');
}

// A step of the moment: back or on by an hour, a day, a week or a month.
bool IsDateStep(const TCommand& c) {
    return c.Group == G::Time && (c.Id.ends_with("-back") || c.Id.ends_with("-on"));
}

int32_t TextSizeStep(const TCommand& c) {
    if (c.Id == "text-larger") return 1;
    if (c.Id == "text-smaller") return -1;
    if (c.Id == "text-normal") return 0;
    return 2;
}

}  // namespace

bool CommandEnabled(const TState& s, const TCommand& c) {
    if (const int32_t n = FactsNumber(c); n >= 0) {
        const int32_t planet = FollowedPlanet(s);
        if (planet < 0) return false;
        return n == 0 || FindMoon(s, s.Planets[static_cast<size_t>(planet)].Name, n) >= 0;
    }
    if (IsDateStep(c)) return s.Date.On;
    constexpr int32_t Largest = static_cast<int32_t>(std::size(TextScales)) - 1;
    switch (TextSizeStep(c)) {
        case 1:
            return s.TextSize < Largest;
        case -1:
        case 0:
            return s.TextSize > 0;
        default:
            return true;
    }
}

std::string CommandLabel(const TState& s, const TCommand& c) {
    if (c.Input == TCommandInput::DoubleClick) return s.Running ? "Pozastavit" : "Pokračovat";
    if (c.Id == "date-now" && s.Date.On) return "Zpět schematický pohyb";
    if (const int32_t n = FactsNumber(c); n >= 0) {
        const int32_t planet = FollowedPlanet(s);
        if (planet < 0) return std::string(c.Label);
        const std::string_view name = s.Planets[static_cast<size_t>(planet)].Name;
        if (n == 0) return std::string(c.KeyName) + " – " + std::string(name);
        const int32_t moon = FindMoon(s, name, n);
        if (moon < 0) return std::string(c.Label);
        return std::string(c.KeyName) + " – " +
               std::string(s.Moons[static_cast<size_t>(moon)].Name);
    }
    return std::string(c.Label);
}

TCommandCheck CommandChecked(const TState& s, const TCommand& c) {
    auto check = [](bool on) { return on ? TCommandCheck::On : TCommandCheck::Off; };
    if (c.Id == "orbits") return check(s.ShowOrbits);
    if (c.Id == "labels") return check(s.ShowLabels);
    if (c.Id == "status") return check(s.Status.Shown);
    if (c.Id == "real-time") return check(RealTimeRunning(s));
    if (c.Id == "sky") return check(s.Sky.On);
    return TCommandCheck::None;
}

void RunMenuOnly(TState& s, const TCommand& c, TTime now) {
    if (c.Id == "defaults") RestoreDefaultChoices(s, now);
}

double TextScaleOf(const TState& s) {
    constexpr int32_t Largest = static_cast<int32_t>(std::size(TextScales)) - 1;
    return TextScales[static_cast<size_t>(std::clamp(s.TextSize, 0, Largest))];
}

void ChangeTextSize(TState& s, int step, TTime now) {
    constexpr int32_t Largest = static_cast<int32_t>(std::size(TextScales)) - 1;
    s.TextSize = step == 0 ? 0 : std::clamp(s.TextSize + step, 0, Largest);
    const double scale = TextScales[static_cast<size_t>(s.TextSize)];
    SetInfo(s.Info, "Velikost písma: " + FloatToStrF(scale, 1, s.DecimalSeparator) + "×", now);
}
