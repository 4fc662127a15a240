/*
 * Holds the fixed table of commands and answers questions about its entries: what they are called,
 * which shortcut is shown, whether they can act now and whether they carry a check mark. The key
 * help is a list of templates whose braces are filled from the same table, in the chosen language.
 * The state-dependent functions recognise commands by group, input or id, and some by how an id
 * begins or ends, so renaming an id can change behaviour. They read the state, while RunMenuOnly
 * and ChangeTextSize act on it.
 */
#include "commands.h"

#include <algorithm>
#include <iterator>
#include <optional>
#include <stdexcept>

#include "catalogue.h"
#include "choices.h"
#include "datemode.h"
#include "format.h"
#include "keyboard.h"
#include "lookup.h"
#include "state.h"

namespace {

using G = TCommandGroup;

// These four helpers fill the virtual key, the character and the modifiers, in that order, and
// leave at zero what they do not set. An entry thus goes by a virtual key or by a character; only
// Esc in the table gives both.
constexpr TKeyInput Char(char32_t c) { return {0, c, 0}; }
constexpr TKeyInput Virtual(uint16_t vk) { return {vk, 0, 0}; }
constexpr TKeyInput CtrlChar(char32_t c) { return {0, c, ModCtrl}; }
constexpr TKeyInput CtrlVirtual(uint16_t vk) { return {vk, 0, ModCtrl}; }

// clang-format off
constexpr TCommand Table[] = {
    {"centre-s", N_("Slunce"), "s", G::Centre, TCommandInput::Key, Char(U's')},
    {"centre-e", N_("Merkur"), "e", G::Centre, TCommandInput::Key, Char(U'e')},
    {"centre-v", N_("Venuše"), "v", G::Centre, TCommandInput::Key, Char(U'v')},
    {"centre-z", N_("Země"), "z", G::Centre, TCommandInput::Key, Char(U'z')},
    {"centre-m", N_("Mars"), "m", G::Centre, TCommandInput::Key, Char(U'm')},
    {"centre-j", N_("Jupiter"), "j", G::Centre, TCommandInput::Key, Char(U'j')},
    {"centre-a", N_("Saturn"), "a", G::Centre, TCommandInput::Key, Char(U'a')},
    {"centre-u", N_("Uran"), "u", G::Centre, TCommandInput::Key, Char(U'u')},
    {"centre-n", N_("Neptun"), "n", G::Centre, TCommandInput::Key, Char(U'n')},
    {"centre-p", N_("Pluto"), "p", G::Centre, TCommandInput::Key, Char(U'p')},
    {"free", N_("Volný střed"), "x", G::Centre, TCommandInput::Key, Char(U'x')},

    {"facts-0", N_("Těleso ve středu"), "0", G::Facts, TCommandInput::Key, Char(U'0')},
    {"facts-1", N_("1. měsíc"), "1", G::Facts, TCommandInput::Key, Char(U'1')},
    {"facts-2", N_("2. měsíc"), "2", G::Facts, TCommandInput::Key, Char(U'2')},
    {"facts-3", N_("3. měsíc"), "3", G::Facts, TCommandInput::Key, Char(U'3')},
    {"facts-4", N_("4. měsíc"), "4", G::Facts, TCommandInput::Key, Char(U'4')},
    {"facts-5", N_("5. měsíc"), "5", G::Facts, TCommandInput::Key, Char(U'5')},
    {"facts-6", N_("6. měsíc"), "6", G::Facts, TCommandInput::Key, Char(U'6')},
    {"facts-7", N_("7. měsíc"), "7", G::Facts, TCommandInput::Key, Char(U'7')},
    {"facts-8", N_("8. měsíc"), "8", G::Facts, TCommandInput::Key, Char(U'8')},
    {"facts-9", N_("9. měsíc"), "9", G::Facts, TCommandInput::Key, Char(U'9')},

    {"pause", N_("Pozastavit"), "dvojklik", G::Motion, TCommandInput::DoubleClick, {},
     N_("dvojklik")},
    {"faster", N_("Rychlost +0,1 dne"), "Home", G::Motion, TCommandInput::Key, Virtual(VK_HOME)},
    {"slower", N_("Rychlost −0,1 dne"), "End", G::Motion, TCommandInput::Key, Virtual(VK_END)},
    {"faster2", N_("Rychlost +2 dny"), "Insert", G::Motion, TCommandInput::Key, Virtual(VK_INSERT)},
    {"slower2", N_("Rychlost −2 dny"), "Delete", G::Motion, TCommandInput::Key, Virtual(VK_DELETE)},
    {"interval-shorter", N_("Interval vykreslování −5 ms"), "Page Up", G::Motion, TCommandInput::Key,
     Virtual(VK_PRIOR)},
    {"interval-longer", N_("Interval vykreslování +5 ms"), "Page Down", G::Motion, TCommandInput::Key,
     Virtual(VK_NEXT)},

    {"zoom-in", N_("Přiblížit"), "+", G::View, TCommandInput::Key, Char(U'+')},
    {"zoom-out", N_("Oddálit"), "-", G::View, TCommandInput::Key, Char(U'-')},
    {"fit", N_("Vše v záběru"), "f", G::View, TCommandInput::Key, Char(U'f')},
    {"start-view", N_("Výchozí pohled"), "Esc", G::View, TCommandInput::Key, {VK_ESCAPE, KeyEscape, 0}},
    {"orbits", N_("Dráhy"), "Mezerník", G::View, TCommandInput::Key, Virtual(VK_SPACE),
     N_("Mezerník")},
    {"labels", N_("Popisky"), "l", G::View, TCommandInput::Key, Char(U'l')},
    {"status", N_("Stavový řádek"), "i", G::View, TCommandInput::Key, Char(U'i')},
    {"text-larger", N_("Větší písmo"), "Ctrl++", G::View, TCommandInput::Key, CtrlChar(U'+')},
    {"text-smaller", N_("Menší písmo"), "Ctrl+-", G::View, TCommandInput::Key, CtrlChar(U'-')},
    {"text-normal", N_("Výchozí písmo"), "Ctrl+0", G::View, TCommandInput::Key, CtrlChar(U'0')},
    {"fullscreen", N_("Celá obrazovka"), "F11", G::View, TCommandInput::Key, Virtual(VK_F11)},

    {"date-now", N_("Skutečné polohy teď"), "t", G::Time, TCommandInput::Key, Char(U't')},
    {"date-entry", N_("Zadat datum…"), "d", G::Time, TCommandInput::Key, Char(U'd')},
    {"real-time", N_("Reálný čas"), "r", G::Time, TCommandInput::Key, Char(U'r')},
    {"hour-back", N_("O hodinu zpět"), ",", G::Time, TCommandInput::Key, Char(U',')},
    {"hour-on", N_("O hodinu vpřed"), ".", G::Time, TCommandInput::Key, Char(U'.')},
    {"day-back", N_("O den zpět"), "<", G::Time, TCommandInput::Key, Char(U'<')},
    {"day-on", N_("O den vpřed"), ">", G::Time, TCommandInput::Key, Char(U'>')},
    {"week-back", N_("O týden zpět"), "[", G::Time, TCommandInput::Key, Char(U'[')},
    {"week-on", N_("O týden vpřed"), "]", G::Time, TCommandInput::Key, Char(U']')},
    {"month-back", N_("O měsíc zpět"), "{", G::Time, TCommandInput::Key, Char(U'{')},
    {"month-on", N_("O měsíc vpřed"), "}", G::Time, TCommandInput::Key, Char(U'}')},
    {"sky", N_("Obloha z místa"), "o", G::Time, TCommandInput::Key, Char(U'o')},
    {"place-entry", N_("Zadat místo…"), "g", G::Time, TCommandInput::Key, Char(U'g')},

    {"save", N_("Uložit obrázek"), "Ctrl+S", G::Other, TCommandInput::Key, CtrlVirtual(VK_S)},
    {"copy", N_("Zkopírovat zprávu"), "Ctrl+C", G::Other, TCommandInput::Key, CtrlVirtual(VK_C)},
    {"help", N_("Nápověda"), "h, ?", G::Other, TCommandInput::Key, Char(U'h')},
    {"about", N_("O programu"), "F1", G::Other, TCommandInput::Key, Virtual(VK_F1)},
    {"defaults", N_("Výchozí nastavení"), "", G::Other, TCommandInput::MenuOnly, {}},

    // Translators: the name of a language in that language, the same in every language.
    {"language-cs", N_("Čeština"), "", G::Language, TCommandInput::MenuOnly, {}},
    // Translators: the name of a language in that language, the same in every language.
    {"language-sk", N_("Slovenčina"), "", G::Language, TCommandInput::MenuOnly, {}},
    // Translators: the name of a language in that language, the same in every language.
    {"language-en", N_("English"), "", G::Language, TCommandInput::MenuOnly, {}},
};
// clang-format on

// The key help, a line a text. "{id}" stands for the command's shortcut (its label for a
// command without one), "{id label}" for its label, and "{first..last}" for the shortcuts of a
// run of commands, "first–last"; everything else is the help's own wording. A translation
// keeps every "{...}" and may say more (on lines of its own, after "\r").
constexpr TText HelpLines[] = {
    N_("Orbitrax – klávesy a myš"),
    // Translators: the keys stay the letters of the Czech names in every language; a
    // translation says so, for instance on a line of its own after "\r".
    N_("Tělesa do středu: {centre-s} {centre-s label}, {centre-e} {centre-e label}, "
       "{centre-v} {centre-v label}, {centre-z} {centre-z label}, {centre-m} {centre-m label},"),
    N_("    {centre-j} {centre-j label}, {centre-a} {centre-a label}, {centre-u} {centre-u label}, "
       "{centre-n} {centre-n label}, {centre-p} {centre-p label}"),
    N_("{free} volný střed · {start-view} výchozí pohled"),
    N_("{facts-0} údaje o tělese ve středu · {facts-1..facts-9} údaje o jeho 1. až 9. měsíci"),
    N_("{zoom-in} / {zoom-out} přiblížit / oddálit · {fit} vše v záběru"),
    N_("{faster} / {slower} rychlost pohybu +0,1 / −0,1 dne za snímek"),
    N_("{faster2} / {slower2} rychlost pohybu +2 / −2 dny za snímek"),
    N_("{interval-shorter} / {interval-longer} interval vykreslování −5 / +5 ms"),
    N_("{orbits} dráhy · {labels} popisky · {status} stavový řádek · {help} tato nápověda"),
    N_("{date-now} skutečné polohy teď / zpět schematický pohyb · {date-entry} zadat datum "
       "(21. 12. 2020 17:14)"),
    N_("    bez data jsou polohy a rychlosti těles schematické"),
    N_("    v datu: {real-time} reálný čas · o hodinu zpět / vpřed {hour-back} / {hour-on} · "
       "o den {day-back} / {day-on}"),
    N_("    o týden {week-back} / {week-on} · o měsíc {month-back} / {month-on}"),
    N_("{sky} obloha z místa pozorování / zpět pohled shora · {place-entry} zadat místo "
       "(Brno, 49.19,16.61)"),
    N_("{about} o programu · {fullscreen} celá obrazovka"),
    N_("{copy} zkopírovat zprávu · {save} uložit obrázek do složky Obrázky"),
    N_("{text-larger} / {text-smaller} / {text-normal} písmo větší / menší / výchozí"),
    N_("volby zobrazení se pamatují · nabídka: {defaults}"),
    N_("jazyk v nabídce: {language-cs} / {language-sk} / {language-en}"),
    N_("Myš:"),
    N_("    klik na těleso: do středu a jeho údaje (na měsíc: jeho planeta a údaje měsíce)"),
    N_("    levé tažení: otáčení a délka průmětu · pravé tažení: posun"),
    N_("    prostřední tažení, kolečko: měřítko · {pause}: pozastavit a spustit pohyb"),
    N_("    pravý klik, klávesa Menu, Shift+F10: nabídka příkazů"),
};

// Looks up a command that a help template names. An unknown id throws instead of leaving a gap in
// the help, so a misspelt id shows the first time that text is laid out. The reference points into
// the static table and stays valid.
const TCommand& Must(std::string_view id) {
    const TCommand* c = FindCommand(id);
    if (c == nullptr) throw std::logic_error("the key help names no command " + std::string(id));
    return *c;
}

}  // namespace

// The span views the static table itself, so entries reached through it can be kept for the whole
// run.
std::span<const TCommand> Commands() { return Table; }

// Compares ids one by one and returns the first match, so an id used twice would hide the later
// entry. The pointer is into the table itself, which lets LayOutHelp step from one found entry to
// the next.
const TCommand* FindCommand(std::string_view id) {
    for (const TCommand& c : Table) {
        if (c.Id == id) return &c;
    }
    return nullptr;
}

// Words for a key win over KeyName, so the double click and the space bar are translated. The
// result is empty for a command without a shortcut, and LayOutHelp relies on that to put the label
// in its place.
std::string_view ShortcutOf(TLanguage language, const TCommand& c) {
    return c.KeyWords.Empty() ? c.KeyName : Tr(language, c.KeyWords);
}

// Copies each template in its translation up to the next brace, replaces what stands in the
// braces, and goes on behind them. The placeholders are read from the translated text, so a
// translation must keep the ids exactly and close every brace, or Must may throw.
THelpLayout LayOutHelp(TLanguage language) {
    THelpLayout help;
    for (const TText& line : HelpLines) {
        // The address tells the first line from the others, so the separator stands between lines
        // and not before the first or after the last.
        if (&line != HelpLines) help.Text.push_back('\r');
        std::string_view rest = Tr(language, line);
        while (!rest.empty()) {
            const size_t open = rest.find('{');
            // With no brace left, open is npos and substr takes the whole remainder; the loop then
            // ends on the next line.
            help.Text.append(rest.substr(0, open));
            if (open == std::string_view::npos) break;
            const size_t close = rest.find('}', open);
            const std::string_view inner = rest.substr(open + 1, close - open - 1);
            // Only the view moves on, not the text under it, so inner still holds the placeholder
            // after this.
            rest.remove_prefix(close + 1);
            // Anything after a space asks for the label; the word itself is not compared. The id
            // is not added to Ids here, because the templates put the label next to the shortcut
            // of the same command, which has added it already.
            if (const size_t space = inner.find(' '); space != std::string_view::npos) {
                help.Text.append(Tr(language, Must(inner.substr(0, space)).Label));
            } else if (const size_t dots = inner.find(".."); dots != std::string_view::npos) {
                // In "facts-1..facts-9" the dots are at 7, so the ids are the first 7 characters
                // and what follows from 9 on. The text becomes "1–9".
                const TCommand& first = Must(inner.substr(0, dots));
                const TCommand& last = Must(inner.substr(dots + 2));
                help.Text.append(ShortcutOf(language, first))
                    .append("–")
                    .append(ShortcutOf(language, last));
                // The run is walked through the table's own order, so all nine ids from facts-1 to
                // facts-9 are added though the text shows only two shortcuts. The first command
                // must stand before the last in the table, and whatever is put between them joins
                // the run.
                for (const TCommand* c = &first; c <= &last; ++c) help.Ids.push_back(c->Id);
            } else {
                const TCommand& c = Must(inner);
                const std::string_view shortcut = ShortcutOf(language, c);
                // A command that is only in the menu, such as "defaults" or a language, has no
                // shortcut, so its label is named instead.
                help.Text.append(shortcut.empty() ? Tr(language, c.Label) : shortcut);
                help.Ids.push_back(c.Id);
            }
        }
    }
    return help;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points out a
// group added later. Other has no title and gives an empty string.
std::string_view GroupTitle(TLanguage language, TCommandGroup g) {
    switch (g) {
        case G::Centre:
            return Tr(language, "Do středu");
        case G::Facts:
            return Tr(language, "Údaje");
        case G::Motion:
            return Tr(language, "Pohyb");
        case G::View:
            return Tr(language, "Zobrazení");
        case G::Time:
            return Tr(language, "Čas");
        case G::Language:
            // Translators: the title of the menu of languages; the English word helps one who
            // reads no Czech find it.
            return Tr(language, "Jazyk · Language");
        // Listed only to keep the switch complete; the result comes from the return below.
        case G::Other:
            break;
    }
    return "";
}

// These ids are the same in every language, unlike the titles, so no language is passed. Other
// gets its id from the last return.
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
        case G::Language:
            return "language";
        case G::Other:
            break;
    }
    return "other";
}

namespace {

// The moon number of a facts command, 0 for the body in the middle, -1 for any other command.
int32_t FactsNumber(const TCommand& c) {
    // This test must come first: the subtraction below means something only for a digit key, which
    // each entry of the Facts group has. For '7' it gives 7.
    if (c.Group != G::Facts) return -1;
    return static_cast<int32_t>(c.Key.Character - U'0');
}

// A step of the moment: back or on by an hour, a day, a week or a month.
bool IsDateStep(const TCommand& c) {
    // The ids decide: "hour-back" and "month-on" are steps, while "date-now", "real-time" and
    // "sky" are not. A new command in the Time group whose id ends in "-on" or "-back" would be
    // taken for a step too, and be disabled outside the date mode.
    return c.Group == G::Time && (c.Id.ends_with("-back") || c.Id.ends_with("-on"));
}

// The language a command of the language menu speaks in.
std::optional<TLanguage> LanguageOfCommand(const TCommand& c) {
    if (c.Group != G::Language || !c.Id.starts_with("language-")) return std::nullopt;
    // Cuts off the nine characters of "language-", so "language-cs" asks for the code "cs".
    return LanguageOfCode(c.Id.substr(std::string_view("language-").size()));
}

// Gives the step in the form ChangeTextSize takes it. Zero already means back to normal, so a
// command that has nothing to do with the text size is marked by 2, which CommandEnabled lets fall
// to its default case.
int32_t TextSizeStep(const TCommand& c) {
    if (c.Id == "text-larger") return 1;
    if (c.Id == "text-smaller") return -1;
    if (c.Id == "text-normal") return 0;
    return 2;
}

}  // namespace

// Handles the facts, the steps of the date and the text size in turn; a command that belongs to
// none of them is always enabled.
bool CommandEnabled(const TState& s, const TCommand& c) {
    if (const int32_t n = FactsNumber(c); n >= 0) {
        const int32_t planet = FollowedPlanet(s);
        // With no planet followed there is no body to tell about, so even "facts-0" is off. The
        // return also keeps the negative number from being used as an index below.
        if (planet < 0) return false;
        // The body in the middle always has its facts; a moon needs to be found by the planet's
        // name and its number.
        return n == 0 || FindMoon(s, s.Planets[static_cast<size_t>(planet)].Name, n) >= 0;
    }
    if (IsDateStep(c)) return s.Date.On;
    // The last index of TextScales: four sizes make it 3, so "text-larger" is enabled at sizes 0
    // to 2 and off at 3.
    constexpr int32_t Largest = static_cast<int32_t>(std::size(TextScales)) - 1;
    switch (TextSizeStep(c)) {
        case 1:
            return s.TextSize < Largest;
        case -1:
        // Smaller and normal share one condition, since at size 0 neither would change anything.
        case 0:
            return s.TextSize > 0;
        default:
            return true;
    }
}

// Falls back to the table's label wherever the state has nothing better to say. For the facts this
// happens exactly when CommandEnabled answers false, so an enabled facts command names its body.
std::string CommandLabel(const TState& s, const TCommand& c) {
    const TLanguage l = s.Language;
    // Recognised by its input and not by its id; "pause" is the table's one command with a double
    // click. The label tells what the action will do, so a running motion offers to pause.
    if (c.Input == TCommandInput::DoubleClick) {
        return std::string(s.Running ? Tr(l, "Pozastavit") : Tr(l, "Pokračovat"));
    }
    // In the date mode the same command leads back, so its label changes with the mode.
    if (c.Id == "date-now" && s.Date.On) return std::string(Tr(l, "Zpět schematický pohyb"));
    if (const int32_t n = FactsNumber(c); n >= 0) {
        const int32_t planet = FollowedPlanet(s);
        if (planet < 0) return std::string(Tr(l, c.Label));
        const TPlanet& p = s.Planets[static_cast<size_t>(planet)];
        // The shortcut is part of this label: the digit, a dash and the translated name of the
        // body. The plain label returned in the other cases has no digit in front.
        if (n == 0) return std::string(c.KeyName) + " – " + std::string(Tr(l, p.NameText));
        const int32_t moon = FindMoon(s, p.Name, n);
        if (moon < 0) return std::string(Tr(l, c.Label));
        return std::string(c.KeyName) + " – " +
               std::string(Tr(l, s.Moons[static_cast<size_t>(moon)].NameText));
    }
    return std::string(Tr(l, c.Label));
}

// None means that the command is no switch and differs from Off, which is a switch that is not on
// now. A new switch needs a line here, or it is reported as None.
TCommandCheck CommandChecked(const TState& s, const TCommand& c) {
    auto check = [](bool on) { return on ? TCommandCheck::On : TCommandCheck::Off; };
    if (c.Id == "orbits") return check(s.ShowOrbits);
    if (c.Id == "labels") return check(s.ShowLabels);
    if (c.Id == "status") return check(s.Status.Shown);
    if (c.Id == "real-time") return check(RealTimeRunning(s));
    if (c.Id == "sky") return check(s.Sky.On);
    // Compares with the current language, so among the language commands only the chosen one is
    // On.
    if (const auto language = LanguageOfCommand(c)) return check(s.Language == *language);
    return TCommandCheck::None;
}

// Does nothing for a command that is neither "defaults" nor a language; a new MenuOnly command
// needs its own line here.
void RunMenuOnly(TState& s, const TCommand& c, TTime now) {
    if (c.Id == "defaults") RestoreDefaultChoices(s, now);
    if (const auto language = LanguageOfCommand(c)) ChooseLanguage(s, *language, now);
}

// Clamps the index when reading, so a size outside the table cannot read past the array: 7 gives
// 3.0 and -1 gives 1.0. The state itself is left as it is.
double TextScaleOf(const TState& s) {
    constexpr int32_t Largest = static_cast<int32_t>(std::size(TextScales)) - 1;
    return TextScales[static_cast<size_t>(std::clamp(s.TextSize, 0, Largest))];
}

// Zero is no step but a reset to size 0; other steps are clamped at both ends. From size 1 a step
// of +1 gives size 2, a scale of 2.0, and from size 3 it stays at 3.
void ChangeTextSize(TState& s, int step, TTime now) {
    constexpr int32_t Largest = static_cast<int32_t>(std::size(TextScales)) - 1;
    s.TextSize = step == 0 ? 0 : std::clamp(s.TextSize + step, 0, Largest);
    const double scale = TextScales[static_cast<size_t>(s.TextSize)];
    // The message is set even when the size was already at its bound, so the key still gets an
    // answer. The scale is written with the state's decimal separator.
    SetInfo(s.Info,
            Tr(s.Language, "Velikost písma: %1×", FloatToStrF(scale, 1, s.DecimalSeparator)), now);
}
