// The language the program speaks: which one the desktop's locale and the browser ask for,
// what wins over what, the menu's choice remembered with the others, and the texts of each
// language put together as the Czech ones are (the help names every command, the keys stay).
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "choices.h"
#include "commands.h"
#include "form.h"
#include "keyboard.h"
#include "language.h"
#include "presenter.h"
#include "places.h"
#include "presenter_host.h"
#include "sky.h"
#include "skyview.h"
#include "state.h"
#include "status.h"

namespace {

using namespace std::chrono_literals;
using L = TLanguage;

// Every step of a test happens at this one instant, so no time passes between a command and the
// checks that follow it.
const TTime T0 = TTime{} + 1000s;

TEST(Language, TheLocaleAsksAsGettextReadsIt) {
    struct Case {
        const char* name;
        // Filled by position: LANGUAGE, LC_ALL, LC_MESSAGES, LANG, as the row names below show.
        // All four are text, so a changed field order would still compile and the rows would test
        // something else.
        TLocaleVariables variables;
        TLanguage want;
    };
    // The first of LC_ALL, LC_MESSAGES and LANG that is not empty is the locale. LANGUAGE goes
    // before it, but only when that locale is set and is neither C nor POSIX: "de:sk:en" passes
    // over de and gives Slovak, "de:fr" has nothing spoken and falls back to LANG. Czech is the
    // answer when nothing else fits.
    const Case cases[] = {
        {"nothing set", {}, L::Czech},
        {"LANG English", {"", "", "", "en_GB.UTF-8"}, L::English},
        {"LANG Slovak", {"", "", "", "sk_SK.UTF-8"}, L::Slovak},
        {"LANG Czech", {"", "", "", "cs_CZ.UTF-8"}, L::Czech},
        {"LANG of a language not spoken", {"", "", "", "de_DE.UTF-8"}, L::Czech},
        {"a modifier and no territory", {"", "", "", "en@euro"}, L::English},
        {"LC_MESSAGES before LANG", {"", "", "en_US.UTF-8", "sk_SK.UTF-8"}, L::English},
        {"LC_ALL before both", {"", "sk_SK.UTF-8", "en_US.UTF-8", "cs_CZ.UTF-8"}, L::Slovak},
        {"LC_ALL=C speaks no language", {"", "C", "", "en_GB.UTF-8"}, L::Czech},
        {"LANGUAGE before the locale", {"en", "", "", "cs_CZ.UTF-8"}, L::English},
        {"LANGUAGE's first spoken", {"de:sk:en", "", "", "en_GB.UTF-8"}, L::Slovak},
        {"LANGUAGE of none spoken", {"de:fr", "", "", "en_GB.UTF-8"}, L::English},
        {"LANGUAGE under the C locale", {"en", "", "", "C.UTF-8"}, L::Czech},
        {"LANGUAGE under POSIX", {"sk", "POSIX", "", ""}, L::Czech},
        {"LANGUAGE without a locale", {"en", "", "", ""}, L::Czech},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageOfLocale(c.variables), c.want);
    }
}

TEST(Language, TheBrowserAsksInTheUsersOrder) {
    struct Case {
        std::string_view languages;
        TLanguage want;
    };
    // The first spoken entry wins: "de-DE,de,sk" passes over two and gives Slovak. The region
    // after the hyphen and the case of letters do not matter, empty entries are skipped, and a
    // code must match whole, so "english" is not taken for en.
    const Case cases[] = {
        {"en-US,en,cs", L::English}, {"de-DE,de,sk", L::Slovak}, {"cs-CZ,cs", L::Czech},
        {"SK", L::Slovak},           {"fr-FR,fr", L::Czech},     {"", L::Czech},
        {",,en-GB", L::English},     {"english", L::Czech},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.languages));
        EXPECT_EQ(LanguageOfBrowser(c.languages), c.want);
    }
    EXPECT_EQ(LanguageOfCode("EN"), L::English);
    // An unknown code gives nullopt here, not the Czech that LanguageOfBrowser falls back to. The
    // Czech language code is cs; cz is not accepted for it.
    EXPECT_EQ(LanguageOfCode("cz"), std::nullopt);
    EXPECT_EQ(LanguageOfCode(""), std::nullopt);
    // The code is also what the saved choices hold after jazyk=, so each language must be found
    // again from its own code.
    for (const TLanguage l : AllLanguages) EXPECT_EQ(LanguageOfCode(LanguageCode(l)), l);
}

// The fields are set from the weakest to the strongest, so each new one has to beat those already
// there.
TEST(Language, AskedWinsOverChosenOverTheLocale) {
    TLanguageChoice c;
    c.Locale = L::Slovak;
    EXPECT_EQ(ShownLanguage(c), L::Slovak);
    c.Chosen = L::Czech;
    EXPECT_EQ(ShownLanguage(c), L::Czech);
    c.Asked = L::English;
    EXPECT_EQ(ShownLanguage(c), L::English);
}

TEST(Language, TheChosenOneIsKeptWithTheChoices) {
    TChoices c;
    c.Language = L::English;
    // The whole text is compared, so a changed default, key name or order of lines shows up here
    // and not only in the round trip below.
    EXPECT_EQ(ChoicesText(c), "orbitrax-volby 1\npismo=0\ndrahy=1\npopisky=0\nradek=1\nmisto=Praha\njazyk=en\n");
    EXPECT_EQ(ParseChoices(ChoicesText(c)), c);
    EXPECT_EQ(ParseChoices("orbitrax-volby 1\njazyk=sk\n").Language, L::Slovak);
    // An unknown language stays unset and does not become Czech, which leaves the choice open to
    // the locale.
    EXPECT_EQ(ParseChoices("orbitrax-volby 1\njazyk=de\n").Language, std::nullopt);
    // A later line with an unknown value does not wipe out the good one before it.
    EXPECT_EQ(ParseChoices("orbitrax-volby 1\njazyk=en\njazyk=x\n").Language, L::English);
}

// Keeps what the presenter hands out, in order, so the tests can check the latest save as well as
// the number and sequence of language changes.
class LanguageHost : public TestHost {
public:
    void SaveChoices(const std::string& text) override { saved.push_back(text); }
    void LanguageChanged(TLanguage language) override { told.push_back(language); }
    std::vector<std::string> saved;
    std::vector<TLanguage> told;
};

struct TRig {
    // Declared before the presenter because members are built in this order and the presenter is
    // constructed with the host.
    LanguageHost host;
    // Every text measures 10 by 10, so the layout needs no real font.
    TPresenter presenter{host, [](std::string_view) { return TTextExtent{0, 0, 10, 10}; }};
    // Runs the start in a fixed order: the locale and the asked language first, then the
    // remembered choices, which may still override the locale but not the asked language.
    explicit TRig(TLanguage locale, std::optional<TLanguage> asked = std::nullopt,
                  std::string_view kept = {}) {
        std::mt19937 random(3);
        presenter.Start(random, ",");
        presenter.SetLanguages(locale, asked, T0);
        presenter.RestoreChoices(kept, T0);
        presenter.Resize(800, 600, 1920, 1080, T0);
    }
    const TState& s() const { return presenter.State(); }
};

// The menu's choice speaks at once, says so in its language, is remembered and is the one
// ticked; the host is told of each language as it comes.
TEST(Language, TheMenuSwitchesAndRemembers) {
    TRig rig(L::Czech);
    // The starting language is told exactly once; restoring the choices and resizing do not repeat
    // it.
    EXPECT_EQ(rig.host.told, std::vector<TLanguage>{L::Czech});
    rig.presenter.Command("language-en", T0);
    EXPECT_EQ(rig.s().Language, L::English);
    // The message is already in the new language, so the switch has to come before its text is
    // made.
    EXPECT_EQ(rig.s().Info.FInfoText, "Language: English");
    EXPECT_EQ(CommandChecked(rig.s(), *FindCommand("language-en")), TCommandCheck::On);
    EXPECT_EQ(CommandChecked(rig.s(), *FindCommand("language-cs")), TCommandCheck::Off);
    rig.presenter.Command("language-sk", T0);
    EXPECT_EQ(rig.s().Info.FInfoText, "Jazyk: slovenčina");
    EXPECT_EQ(rig.host.told, (std::vector<TLanguage>{L::Czech, L::English, L::Slovak}));
    TChoices sk;
    sk.Language = L::Slovak;
    // Only the language differs from a fresh TChoices, so switching must leave the other saved
    // choices at their defaults.
    EXPECT_EQ(rig.host.saved.back(), ChoicesText(sk));
    // The menu's defaults leave the language as chosen.
    rig.presenter.Command("defaults", T0);
    EXPECT_EQ(rig.s().Language, L::Slovak);
    EXPECT_EQ(rig.s().Info.FInfoText,
              "Predvolené nastavenia: písmo, dráhy, popisy a stavový riadok");
}

TEST(Language, TheStartAsksTheRunAndTheMenuTheNextOnes) {
    TChoices kept;
    kept.Language = L::Slovak;
    {
        // The remembered choice wins over the locale.
        TRig rig(L::English, std::nullopt, ChoicesText(kept));
        EXPECT_EQ(rig.s().Language, L::Slovak);
        EXPECT_EQ(rig.host.told.back(), L::Slovak);
    }
    {
        // --jazyk or ?jazyk= wins for the run and is not remembered ...
        TRig rig(L::Czech, L::English, ChoicesText(kept));
        EXPECT_EQ(rig.s().Language, L::English);
        rig.presenter.Key({0, U'l', 0}, T0);
        // The run speaks English, yet the saved text still holds the remembered Slovak. Saving the
        // shown language instead would make a one-run request permanent.
        EXPECT_EQ(ParseChoices(rig.host.saved.back()).Language, L::Slovak);
        // ... until the menu chooses.
        rig.presenter.Command("language-cs", T0);
        EXPECT_EQ(rig.s().Language, L::Czech);
        EXPECT_EQ(ParseChoices(rig.host.saved.back()).Language, L::Czech);
    }
    {
        // --vychozi and ?vychozi start from the defaults and keep the language.
        LanguageHost host;
        // Built by hand because ForgetChoices takes the place of the RestoreChoices call that TRig
        // makes.
        TPresenter presenter{host, [](std::string_view) { return TTextExtent{0, 0, 10, 10}; }};
        std::mt19937 random(3);
        presenter.Start(random, ",");
        presenter.SetLanguages(L::Czech, std::nullopt, T0);
        TChoices big = kept;
        big.TextSize = 3;
        presenter.ForgetChoices(ChoicesText(big));
        // The text size of 3 is dropped and Slovak stays, written back in a single save.
        EXPECT_EQ(host.saved, std::vector<std::string>{ChoicesText(kept)});
        EXPECT_EQ(presenter.State().Language, L::Slovak);
    }
}

// A switch repaints: the frame's key holds the language, the labels and the status line
// are in it.
TEST(Language, ASwitchChangesTheFrameAndTheStatusLine) {
    TRig rig(L::Czech);
    rig.presenter.Key({0, U'z', 0}, T0);
    rig.presenter.Paint(T0, {});
    // A copy, taken after a first Paint so that there is a shown key to read, and compared with
    // the key of the second Paint.
    const TFrameKey before = *rig.presenter.ShownKey();
    rig.presenter.Command("language-en", T0);
    rig.presenter.Paint(T0, {});
    EXPECT_FALSE(*rig.presenter.ShownKey() == before);
    // The 36 counts bytes, not characters: the middle dot takes two in UTF-8. The comma in 1,0
    // stays in English because the separator was given to Start and does not follow the language.
    EXPECT_EQ(StatusText(rig.s()).substr(0, 36), "Earth in the centre · 1,0 day/frame");
}

// Each language names every command in its help once, as the Czech one does, and leaves no
// placeholder unfilled; its key letters are the Czech names' in every language.
TEST(Language, EveryHelpNamesEveryCommandAndTheKeysStay) {
    const THelpLayout czech = LayOutHelp(L::Czech);
    // A multiset ignores the order, which may differ between languages, but still counts repeats,
    // so a command named twice is caught.
    const std::multiset<std::string_view> ids(czech.Ids.begin(), czech.Ids.end());
    for (const TLanguage l : AllLanguages) {
        SCOPED_TRACE(std::string(LanguageCode(l)));
        const THelpLayout help = LayOutHelp(l);
        EXPECT_EQ(std::multiset<std::string_view>(help.Ids.begin(), help.Ids.end()), ids);
        // An opening brace followed by a small letter is the mark of a placeholder that was not
        // filled in.
        EXPECT_FALSE(std::regex_search(help.Text, std::regex(R"(\{[a-z])"))) << help.Text;
        EXPECT_EQ(HelpTextIn(l), help.Text);
        // The letter z comes from Země and must stand before the translated name too, as in "z
        // Earth".
        EXPECT_NE(help.Text.find("z " + std::string(Tr(l, "Země"))), std::string::npos);
    }
    EXPECT_NE(HelpTextIn(L::English).find("Czech names"), std::string::npos);
    EXPECT_NE(HelpTextIn(L::Slovak).find("českých názvov"), std::string::npos);
    EXPECT_EQ(HelpTextIn(L::Czech), HelpText);
}

// The messages of a language are made as the Czech ones: the same numbers, the same separator.
TEST(Language, FactsAndMessagesInEachLanguage) {
    struct Case {
        TLanguage language;
        std::u32string_view keys;
        std::string want;
    };
    // The keys are pressed one after another and only the text left by the last is compared: z0
    // ends with the facts of Earth, z1 with those of its moon.
    const Case cases[] = {
        {L::English, U"z0",
         "Earth\rDistance from the Sun: 149597850 km\rDiameter: 12756 km\r"
         "Orbital period: 365,25 days\rInclination of the orbit: 0,00°\r"
         "Longitude of perihelion: 102,69°\r"},
        {L::Slovak, U"z1",
         "Mesiac\rVzdialenosť od planéty: 384317 km\rPriemer: 3476 km\rObežná doba: 27,32 dní\r"
         "Sklon dráhy: 5,16°\rDĺžka perihélia: 318,15°\r"},
        {L::English, U"j", "Jupiter in the centre"},
        {L::Slovak, U"x", "Ľubovoľný stred"},
    };
    for (const Case& c : cases) {
        TState s;
        std::mt19937 random(7);
        FormCreate(s, random);
        FormResize(s, 800, 600);
        // The separator is set apart from the language, which is why the English row expects
        // 365,25. Both are set before the keys, so the texts are made with them.
        s.DecimalSeparator = ",";
        s.Language = c.language;
        for (const char32_t k : c.keys) FormKeyPress(s, k, T0);
        EXPECT_EQ(s.Info.FInfoText, c.want);
    }
}

// The sky speaks each language too: the table, the facts, the compass, the places' names, and
// a town is found by its name in any of them.
TEST(Language, TheSkyInEachLanguage) {
    const double jd = 2459205.21806;  // 2020-12-21 17:14 UT
    const TPlace praha = DefaultPlace();
    const std::string en = SkyTable(jd, praha, ZeroUtcOffset, ".", L::English);
    // With a point as separator the first comma is the one after the latitude, so the cut ends at
    // N. The Slovak table below uses decimal commas and is cut at the closing bracket instead.
    EXPECT_EQ(en.substr(0, en.find(',')), "Sky – Prague (50.0875° N");
    EXPECT_NE(en.find("\nbody\taltitude\tazimuth\trise\tculmination\tset\telongation\t"
                      "visibility\nSun\t"),
              std::string::npos);
    const std::string sk = SkyTable(jd, praha, ZeroUtcOffset, ",", L::Slovak);
    EXPECT_EQ(sk.substr(0, sk.find(')') + 1), "Obloha – Praha (50,0875° s. š., 14,4214° v. d.)");
    EXPECT_NE(sk.find("\nSlnko\t"), std::string::npos);

    const std::string facts = SkyFacts(TSkyBody::Moon, jd, praha, ZeroUtcOffset, ".", L::English);
    // Only the wording and the shape of the numbers are checked here, not their values.
    EXPECT_TRUE(std::regex_search(facts, std::regex("^Moon – Prague, .*\rAltitude: -?[0-9.]+°, "
                                                    "azimuth: [0-9.]+° \\((N|NE|E|SE|S|SW|W|NW)\\)\r")))
        << facts;
    // Any of the eight English phase names will do, so this tests the translation and not the
    // phase itself.
    EXPECT_TRUE(std::regex_search(facts, std::regex("\rPhase: (new moon|waxing crescent|first "
                                                    "quarter|waxing gibbous|full moon|waning "
                                                    "gibbous|last quarter|waning crescent), ")))
        << facts;
    // The search goes byte by byte, not letter by letter. It still works because the degree sign
    // and the dash in the text share no UTF-8 byte with these letters.
    EXPECT_EQ(facts.find_first_of("ěščřžýáíéůú"), std::string::npos) << facts;

    EXPECT_EQ(CompassPoint(0.0, L::English), "N");
    EXPECT_EQ(CompassPoint(90.0, L::English), "E");
    // S is north in Slovak (sever) though it would be south in English, so the letters cannot be
    // shared between languages.
    EXPECT_EQ(CompassPoint(0.0, L::Slovak), "S");
    EXPECT_EQ(CompassPoint(180.0, L::Czech), "J");

    const std::optional<TPlace> vienna = ParsePlace("Vienna");
    ASSERT_TRUE(vienna);
    // The place keeps its Czech name whichever name found it; PlaceName translates it only when it
    // is shown.
    EXPECT_EQ(vienna->Name, "Vídeň");
    EXPECT_EQ(ParsePlace("viedeň"), vienna);
    EXPECT_EQ(PlaceName(*vienna, L::Slovak), "Viedeň");
    const std::optional<TPlace> brno = ParsePlace("-49.19, -16.61");
    ASSERT_TRUE(brno);
    // Negative coordinates lose their sign and take S and W, and a place without a town's name
    // gets its text built anew for the language.
    EXPECT_EQ(PlaceName(*brno, L::English), "49.19° S, 16.61° W");
    EXPECT_EQ(PlaceName(*brno, L::Czech), brno->Name);

    TState s;
    std::mt19937 random(7);
    FormCreate(s, random);
    FormResize(s, 800, 600);
    s.Language = L::English;
    FormKeyPress(s, U'g', T0);
    EXPECT_EQ(s.Info.FInfoText, "Place: _");
    // Answers the prompt opened by the g key. The error follows a line break, and what stands
    // before it is left unchecked.
    EnterPlaceText(s, "Atlantis", T0);
    EXPECT_NE(s.Info.FInfoText.find("\rUnknown place: give a town"), std::string::npos);
}

}  // namespace
