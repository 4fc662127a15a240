/*
 * Settles which language to show from locale variables, a browser's list or an explicit choice,
 * and gives each language's code and own name. One constant table serves both directions, so a
 * language is recognised only if it has a row there. A list is split into tags, a tag is cut to
 * its language part, and that part is looked up as a code. When nothing matches, the locale and
 * browser paths end in Czech.
 */
#include "language.h"

namespace {

struct TLanguageNames {
    TLanguage Language;
    std::string_view Code;
    std::string_view Name;
};

constexpr TLanguageNames Names[] = {
    {TLanguage::Czech, "cs", "Čeština"},
    {TLanguage::Slovak, "sk", "Slovenčina"},
    {TLanguage::English, "en", "English"},
};

const TLanguageNames& NamesOf(TLanguage language) {
    for (const TLanguageNames& n : Names) {
        if (n.Language == language) return n;
    }
    // A value without a row gets the first one, so the reference is valid for any argument.
    return Names[0];
}

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (Lower(a[i]) != Lower(b[i])) return false;
    }
    return true;
}

// "C", "POSIX" and "C.UTF-8": the locale of no language, under which gettext reads no
// LANGUAGE.
bool IsCLocale(std::string_view locale) {
    return locale == "C" || locale == "POSIX" || locale.starts_with("C.");
}

// The first language of a list that the program speaks.
std::optional<TLanguage> FirstSpoken(std::string_view list, char separator) {
    while (!list.empty()) {
        const size_t end = list.find(separator);
        if (const auto language = LanguageOfTag(list.substr(0, end))) return language;
        // Without this the last entry would repeat for ever: npos + 1 wraps to 0, and nothing
        // would be removed.
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace

std::string_view LanguageCode(TLanguage language) { return NamesOf(language).Code; }

std::string_view LanguageName(TLanguage language) { return NamesOf(language).Name; }

std::optional<TLanguage> LanguageOfCode(std::string_view code) {
    for (const TLanguageNames& n : Names) {
        if (EqualsIgnoringCase(code, n.Code)) return n.Language;
    }
    return std::nullopt;
}

std::optional<TLanguage> LanguageOfTag(std::string_view tag) {
    // The language is what comes before the territory, the codeset and the modifier.
    const size_t end = tag.find_first_of("_-.@");
    const std::string_view language = tag.substr(0, end);
    if (EqualsIgnoringCase(language, "C") || EqualsIgnoringCase(language, "POSIX")) return {};
    return LanguageOfCode(language);
}

TLanguage LanguageOfLocale(const TLocaleVariables& v) {
    const std::string_view locale = !v.LcAll.empty()        ? v.LcAll
                                    : !v.LcMessages.empty() ? v.LcMessages
                                                            : v.Lang;
    if (!locale.empty() && !IsCLocale(locale)) {
        // With Lang "sk_SK.UTF-8", the list "de:en" gives English, as "de" has no row; "de" alone
        // falls through to the locale and gives Slovak.
        if (const auto language = FirstSpoken(v.Language, ':')) return *language;
    }
    return LanguageOfTag(locale).value_or(TLanguage::Czech);
}

TLanguage LanguageOfBrowser(std::string_view languages) {
    return FirstSpoken(languages, ',').value_or(TLanguage::Czech);
}

TLanguage ShownLanguage(const TLanguageChoice& choice) {
    // The order is the precedence: Locale counts only when both optionals are empty.
    if (choice.Asked) return *choice.Asked;
    if (choice.Chosen) return *choice.Chosen;
    return choice.Locale;
}
