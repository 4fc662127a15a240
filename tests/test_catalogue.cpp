// The message catalogue as the build made it from po/*.po and the texts the sources mark: every
// text in every language, no entry that nothing uses, the same placeholders in each translation,
// a template that holds what the sources mark; and how a text's arguments are put in.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "catalogue.h"
#include "catalogue_check.h"

namespace {

// The placeholders of a text, sorted: %1 to %9 (Tr's arguments) and {...} (the key help's
// names of commands).
std::vector<std::string> Placeholders(std::string_view text) {
    static const std::regex placeholder(R"(%[1-9]|\{[a-z0-9 .-]+\})");
    std::vector<std::string> out;
    const std::string s(text);
    for (auto it = std::sregex_iterator(s.begin(), s.end(), placeholder);
         it != std::sregex_iterator(); ++it) {
        out.push_back(it->str());
    }
    std::sort(out.begin(), out.end());
    return out;
}

TEST(Catalogue, EveryLanguageHasEveryTextWithItsPlaceholders) {
    ASSERT_EQ(std::size(catalogue_data::Languages), LanguageCount - 1);
    ASSERT_GT(CatalogueSize(), 200u);
    for (size_t language = 1; language < LanguageCount; ++language) {
        const auto l = static_cast<TLanguage>(language);
        EXPECT_EQ(catalogue_data::Languages[language - 1], LanguageCode(l));
        for (size_t i = 0; i < CatalogueSize(); ++i) {
            const std::string_view msgid = CatalogueMsgid(i);
            const std::string_view translated = CatalogueTranslation(l, i);
            SCOPED_TRACE("po/" + std::string(LanguageCode(l)) + ".po, " +
                         std::string(catalogue_data::Files[i]) + ": \"" + std::string(msgid) +
                         "\"");
            EXPECT_FALSE(translated.empty()) << "no translation";
            if (translated.empty()) continue;
            EXPECT_EQ(Placeholders(translated), Placeholders(msgid));
            // A text that ends in a line break, or in none, does so in every language: the
            // messages are put together from them.
            EXPECT_EQ(translated.ends_with('\r'), msgid.ends_with('\r'));
        }
    }
}

// What po/ holds beyond the sources' texts, and what a translator has yet to check.
TEST(Catalogue, NothingUnusedOrUnchecked) {
    const auto listed = [](const auto& entries) {
        std::vector<std::string> out;
        for (const catalogue_data::TCatalogueEntry& e : entries) {
            if (!e.Msgid.empty())
                out.push_back(std::string(e.Language) + ": " + std::string(e.Msgid));
        }
        return out;
    };
    EXPECT_EQ(listed(catalogue_data::Unused), std::vector<std::string>{})
        << "entries of po/*.po that no source marks: run the catalogue-update target";
    EXPECT_EQ(listed(catalogue_data::Fuzzy), std::vector<std::string>{})
        << "fuzzy entries: a translator checks them and takes the flag away";
    EXPECT_EQ(listed(catalogue_data::Stale), std::vector<std::string>{})
        << "po/orbitrax.pot differs from the marked texts: run the catalogue-update target";
}

TEST(Catalogue, CzechIsTheSourceAndATextWithoutTranslationShowsIt) {
    const TText earth = N_("Země");
    EXPECT_EQ(Tr(TLanguage::Czech, earth), "Země");
    EXPECT_EQ(Tr(TLanguage::Slovak, earth), "Zem");
    EXPECT_EQ(Tr(TLanguage::English, earth), "Earth");
    EXPECT_EQ(CatalogueMsgid(earth.Index()), "Země");
    EXPECT_EQ(Tr(TLanguage::English, TText{}), "");
    // The msgids are sorted as the lookup while compiling expects.
    for (size_t i = 1; i < CatalogueSize(); ++i) {
        EXPECT_LT(CatalogueMsgid(i - 1), CatalogueMsgid(i));
    }
}

TEST(Catalogue, ArgumentsGoWhereThePlaceholdersStand) {
    struct Case {
        std::string_view pattern;
        std::vector<std::string_view> args;
        std::string want;
    };
    const Case cases[] = {
        {"%1 do středu", {"Země"}, "Země do středu"},
        {"%2 before %1", {"a", "b"}, "b before a"},
        {"%1 and %1", {"x"}, "x and x"},
        {"osvětleno 45 %", {}, "osvětleno 45 %"},
        {"100%", {"x"}, "100%"},
        {"%1%", {"5"}, "5%"},
        {"%3 has no argument", {"a"}, "%3 has no argument"},
        {"%0 and %% stay", {"a"}, "%0 and %% stay"},
        {"an argument %1 holds %2", {"%2", "b"}, "an argument %2 holds b"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.pattern));
        std::string out = "<";
        switch (c.args.size()) {
            case 0:
                AppendFormatted(out, c.pattern, {});
                break;
            case 1:
                AppendFormatted(out, c.pattern, {c.args[0]});
                break;
            default:
                AppendFormatted(out, c.pattern, {c.args[0], c.args[1]});
                break;
        }
        EXPECT_EQ(out, "<" + c.want);
    }
    EXPECT_EQ(Tr(TLanguage::English, "Průměr: %1 km", "12756"), "Diameter: 12756 km");
}

}  // namespace
