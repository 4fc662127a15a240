/*
 * Carries the user's choices between the program's state and a text of key=value lines. ChoicesOf
 * and ChoicesText lead from the state to the text, ParseChoices and ApplyChoices lead back.
 * Functions that touch LanguageChoice must then recompute s.Language through ShownLanguage, or the
 * texts would go on in the previous language.
 */
#include "choices.h"

#include <iterator>

#include "catalogue.h"
#include "commands.h"
#include "state.h"

namespace {

constexpr std::string_view Header = "orbitrax-volby 1";

// "0" or "1", as the switches are written.
bool ReadSwitch(std::string_view value, bool& out) {
    // Any other value leaves `out` as it was, which is why ParseChoices can ignore the result and
    // keep the default.
    if (value != "0" && value != "1") return false;
    out = value == "1";
    return true;
}

}  // namespace

TChoices ChoicesOf(const TState& s) {
    TChoices c;
    c.TextSize = s.TextSize;
    c.ShowOrbits = s.ShowOrbits;
    c.ShowLabels = s.ShowLabels;
    c.StatusShown = s.Status.Shown;
    c.Place = s.Sky.Place;
    // Only the chosen language is taken: one that was merely asked for or came from the locale
    // does not become a choice.
    c.Language = s.LanguageChoice.Chosen;
    return c;
}

void ApplyChoices(TState& s, const TChoices& c) {
    s.TextSize = c.TextSize;
    s.ShowOrbits = c.ShowOrbits;
    s.ShowLabels = c.ShowLabels;
    s.Status.Shown = c.StatusShown;
    s.Sky.Place = c.Place;
    s.LanguageChoice.Chosen = c.Language;
    s.Language = ShownLanguage(s.LanguageChoice);
}

std::string ChoicesText(const TChoices& c) {
    std::string text(Header);
    text.append("\npismo=").append(std::to_string(c.TextSize));
    text.append("\ndrahy=").append(c.ShowOrbits ? "1" : "0");
    text.append("\npopisky=").append(c.ShowLabels ? "1" : "0");
    text.append("\nradek=").append(c.StatusShown ? "1" : "0");
    text.append("\nmisto=").append(PlaceText(c.Place));
    // Without a chosen language the line is left out, and ParseChoices then keeps that field's
    // default.
    if (c.Language) text.append("\njazyk=").append(LanguageCode(*c.Language));
    text.push_back('\n');
    return text;
}

TChoices ParseChoices(std::string_view text) {
    TChoices c;
    // Line by line; a carriage return before a line feed is the platform's, not the value's.
    auto nextLine = [&text]() {
        const size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a line feed uses up the whole text, which ends the loop below.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        return line;
    };
    // Another first line means another format: nothing after it is read and the defaults are
    // returned.
    if (nextLine() != Header) return c;
    constexpr int32_t Largest = static_cast<int32_t>(std::size(TextScales)) - 1;
    while (!text.empty()) {
        const std::string_view line = nextLine();
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string_view key = line.substr(0, eq);
        const std::string_view value = line.substr(eq + 1);
        if (key == "pismo") {
            // One digit that must be an index into TextScales: with four scales Largest is 3, so
            // "3" is taken while "4" and "03" keep the size already set.
            if (value.size() == 1 && value[0] >= '0' && value[0] <= '0' + Largest) {
                c.TextSize = value[0] - '0';
            }
        } else if (key == "drahy") {
            ReadSwitch(value, c.ShowOrbits);
        } else if (key == "popisky") {
            ReadSwitch(value, c.ShowLabels);
        } else if (key == "radek") {
            ReadSwitch(value, c.StatusShown);
        } else if (key == "misto") {
            if (std::optional<TPlace> place = ParsePlace(value)) c.Place = std::move(*place);
        } else if (key == "jazyk") {
            if (const auto language = LanguageOfCode(value)) c.Language = language;
        }
    }
    return c;
}

void RestoreDefaultChoices(TState& s, TTime now) {
    TChoices defaults;
    // ApplyChoices overwrites every choice, so the place and the language are copied first to
    // outlast the reset.
    defaults.Place = s.Sky.Place;
    defaults.Language = s.LanguageChoice.Chosen;
    ApplyChoices(s, defaults);
    SetInfo(s.Info,
            std::string(Tr(s.Language, "Výchozí nastavení: písmo, dráhy, popisky a stavový řádek")),
            now);
}

void ChooseLanguage(TState& s, TLanguage language, TTime now) {
    s.LanguageChoice.Chosen = language;
    // An earlier asked language is dropped before the shown one is worked out, and the message
    // comes last so that it is already in the new language.
    s.LanguageChoice.Asked.reset();
    s.Language = ShownLanguage(s.LanguageChoice);
    // Translators: said when the program begins to speak your language: its name in it.
    SetInfo(s.Info, std::string(Tr(s.Language, "Jazyk: čeština")), now);
}

void SetLocaleLanguage(TState& s, TLanguage language) {
    s.LanguageChoice.Locale = language;
    s.Language = ShownLanguage(s.LanguageChoice);
}

void AskLanguage(TState& s, TLanguage language) {
    s.LanguageChoice.Asked = language;
    s.Language = ShownLanguage(s.LanguageChoice);
}

TChoices DefaultChoicesKeeping(std::string_view kept) {
    // Goes through the parser, so an unreadable place or language in `kept` comes back as its
    // default.
    const TChoices k = ParseChoices(kept);
    TChoices c;
    c.Place = k.Place;
    c.Language = k.Language;
    return c;
}
