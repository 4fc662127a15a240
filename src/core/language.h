#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The languages the program speaks, and which one it speaks: the one asked for at the start
// (--jazyk, ?jazyk=), else the one chosen in the menu (remembered with the choices), else the
// one the desktop's or the browser's locale asks for; Czech where none asks for another.
// Both platforms hand their locale over as it stands and leave the choice to this file.

enum class TLanguage : uint8_t { Czech, Slovak, English };
inline constexpr TLanguage AllLanguages[] = {TLanguage::Czech, TLanguage::Slovak,
                                             TLanguage::English};
inline constexpr size_t LanguageCount = std::size(AllLanguages);

// "cs", "sk", "en": in --jazyk, ?jazyk=, the choices and the page's lang attribute.
std::string_view LanguageCode(TLanguage language);
// The language's name in itself ("Čeština", "Slovenčina", "English"), as a menu of languages
// shows it whatever language the rest of the menu is in.
std::string_view LanguageName(TLanguage language);
// A code as --jazyk and ?jazyk= take it, in any case; nothing for anything else.
std::optional<TLanguage> LanguageOfCode(std::string_view code);

// The language of a locale name or a language tag: "en_GB.UTF-8", "sk_SK@euro", "cs", "en-US";
// nothing for "C", "POSIX" and the languages the program does not speak.
std::optional<TLanguage> LanguageOfTag(std::string_view tag);

// The desktop's locale as gettext reads it from the environment (an unset variable is empty).
struct TLocaleVariables {
    std::string_view Language;    // LANGUAGE: a list of languages separated by colons
    std::string_view LcAll;       // LC_ALL
    std::string_view LcMessages;  // LC_MESSAGES
    std::string_view Lang;        // LANG
};
// As gettext picks a catalogue: the locale of the messages is LC_ALL, else LC_MESSAGES, else
// LANG; unless that is "C" (or POSIX, or C.UTF-8), LANGUAGE's first language the program
// speaks comes first; else the locale's language. Czech when neither is one it speaks.
TLanguage LanguageOfLocale(const TLocaleVariables& variables);
// The browser's languages in the user's order (navigator.languages joined with commas): the
// first one the program speaks, else Czech.
TLanguage LanguageOfBrowser(std::string_view languages);

// Why the program speaks what it speaks.
struct TLanguageChoice {
    TLanguage Locale = TLanguage::Czech;  // what the locale asks for
    std::optional<TLanguage> Chosen;      // the menu's, remembered between runs
    std::optional<TLanguage> Asked;       // --jazyk or ?jazyk=, for this run only
    friend bool operator==(const TLanguageChoice&, const TLanguageChoice&) = default;
};
// Asked, else Chosen, else Locale.
TLanguage ShownLanguage(const TLanguageChoice& choice);
