/*
 * Finds a catalogue text in the wanted language and fills in its numbered arguments. Each Tr and
 * AppendTr call goes through CatalogueTranslation, and an empty translation falls back to the
 * Czech msgid. The overload with arguments builds its string by way of AppendTr and
 * AppendFormatted.
 */
#include "catalogue.h"

namespace catalogue_data {
// The translations, written by scripts/catalogue.py (catalogue_texts.cpp): one row for each
// language after Czech, in TLanguage's order.
extern const std::string_view Texts[LanguageCount - 1][Count];
}  // namespace catalogue_data

void TextIsNotInTheCatalogue() {}

size_t CatalogueSize() { return catalogue_data::Count; }

std::string_view CatalogueMsgid(size_t index) {
    return index < catalogue_data::Count ? catalogue_data::Ids[index] : std::string_view();
}

std::string_view CatalogueTranslation(TLanguage language, size_t index) {
    if (index >= catalogue_data::Count) return {};
    if (language == TLanguage::Czech) return catalogue_data::Ids[index];
    // Czech has no row here, so the row is the language's value less one: value 1 reads row 0.
    return catalogue_data::Texts[static_cast<size_t>(language) - 1][index];
}

std::string_view Tr(TLanguage language, TText text) {
    if (text.Empty()) return {};
    const std::string_view translated = CatalogueTranslation(language, text.Index());
    return translated.empty() ? catalogue_data::Ids[text.Index()] : translated;
}

void AppendFormatted(std::string& out, std::string_view pattern,
                     std::initializer_list<std::string_view> args) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // With two arguments, %2 takes the second, while %3 finds none and is copied as it stands,
        // as is a % at the end. Inserted arguments are not scanned again, so a %1 inside one stays
        // literal.
        if (c == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
            const auto n = static_cast<size_t>(pattern[i + 1] - '1');
            if (n < args.size()) {
                out.append(args.begin()[n]);
                ++i;
                continue;
            }
        }
        out.push_back(c);
    }
}

void AppendTr(std::string& out, TLanguage language, TText text,
              std::initializer_list<std::string_view> args) {
    AppendFormatted(out, Tr(language, text), args);
}

std::string Tr(TLanguage language, TText text, std::initializer_list<std::string_view> args) {
    std::string out;
    AppendTr(out, language, text, args);
    return out;
}
