#pragma once

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <initializer_list>
#include <string>
#include <string_view>

#include "catalogue_ids.h"
#include "language.h"

// The message catalogue: every text the program shows or prints, in each language it speaks.
//
// A text is written in Czech where the code uses it, and marked so that scripts/catalogue.py
// finds it: Tr(language, "…"), AppendTr(out, language, "…"), or N_("…") for a text of a
// table that is translated where it is shown. The Czech text is the msgid of the gettext
// catalogue in po/ (orbitrax.pot; sk.po and en.po hold the translations), which the build
// turns into tables. A mark is looked up in them while compiling: a text the script did not
// gather does not compile. A text without a translation shows in Czech.
//
// In a text, %1 to %9 stand for Tr's arguments, which a translation may put in any order;
// every other % is a percent sign.

// Called only where a text is not in the catalogue, which stops the compilation there: mark
// the text with Tr, AppendTr or N_ so that the build gathers it.
void TextIsNotInTheCatalogue();

// One text of the catalogue, found while compiling.
class TText {
public:
    // No text: translated, it is empty.
    constexpr TText() = default;
    // Found by a binary search of the sorted Czech texts.
    template <size_t N>
    consteval TText(const char (&czech)[N]) {
        const std::string_view text(czech, N - 1);
        const auto* at = std::lower_bound(std::begin(catalogue_data::Ids),
                                          std::end(catalogue_data::Ids), text);
        if (at == std::end(catalogue_data::Ids) || *at != text) TextIsNotInTheCatalogue();
        index_ = static_cast<uint16_t>(at - std::begin(catalogue_data::Ids));
    }

    constexpr bool Empty() const { return index_ == None; }
    // The Czech text, the text's key.
    constexpr std::string_view Czech() const {
        return Empty() ? std::string_view() : catalogue_data::Ids[index_];
    }
    // Its place in the catalogue's tables.
    constexpr uint16_t Index() const { return index_; }
    friend constexpr bool operator==(TText, TText) = default;

private:
    static constexpr uint16_t None = 0xFFFF;
    uint16_t index_ = None;
};

// Marks a text of a table for the catalogue; it is translated where it is shown.
consteval TText N_(TText text) { return text; }

// The text in the language.
std::string_view Tr(TLanguage language, TText text);
// The same with %1, %2 ... replaced by the arguments, in order.
std::string Tr(TLanguage language, TText text, std::initializer_list<std::string_view> args);
template <class... Args>
std::string Tr(TLanguage language, TText text, const Args&... args) {
    return Tr(language, text, {std::string_view(args)...});
}
// Appends the text with its arguments to `out`: nothing is allocated while `out` has room.
void AppendTr(std::string& out, TLanguage language, TText text,
              std::initializer_list<std::string_view> args = {});
// `pattern` with %1, %2 ... replaced by the arguments, appended to `out`.
void AppendFormatted(std::string& out, std::string_view pattern,
                     std::initializer_list<std::string_view> args);

// The tables as they are, for the catalogue's own test: the number of texts, and the text at
// an index in a language (empty where the language has no translation).
size_t CatalogueSize();
std::string_view CatalogueMsgid(size_t index);
std::string_view CatalogueTranslation(TLanguage language, size_t index);
