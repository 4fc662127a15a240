// The user's choices between runs: the text the platforms keep, how it is read back, and the
// presenter that tells its host of every change and applies what the host kept.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "choices.h"
#include "commands.h"
#include "keyboard.h"
#include "presenter.h"
#include "presenter_host.h"

namespace {

using namespace std::chrono_literals;

const TTime T0 = TTime{} + 1000s;

const TPlace Brno = *ParsePlace("Brno");

TEST(Choices, TheTextReadsBackAsWritten) {
    const TChoices cases[] = {
        {},
        {3, false, true, false},
        {1, true, true, true, Brno},
        {2, false, false, true, *ParsePlace("Tromsø")},
        {0, true, false, true, *ParsePlace("-33.87,151.21")},
        {0, true, false, true, *ParsePlace("89.999999,-179.999999")},
    };
    for (const TChoices& c : cases) {
        SCOPED_TRACE(ChoicesText(c));
        EXPECT_EQ(ParseChoices(ChoicesText(c)), c);
    }
    EXPECT_EQ(ChoicesText({2, false, true, true}),
              "orbitrax-volby 1\npismo=2\ndrahy=0\npopisky=1\nradek=1\nmisto=Praha\n");
    EXPECT_EQ(ChoicesText({2, false, true, true, *ParsePlace("49.19, 16.61")}),
              "orbitrax-volby 1\npismo=2\ndrahy=0\npopisky=1\nradek=1\n"
              "misto=49.190000,16.610000\n");
}

// Whatever the stored text holds, a choice that cannot be read keeps its default and the
// others stand.
TEST(Choices, WhatCannotBeReadKeepsTheDefault) {
    struct Case {
        const char* name;
        std::string text;
        TChoices want;
    };
    constexpr char Bytes[] = "orbitrax-volby 1\npismo=\0\xff\npopisky=1";
    const Case cases[] = {
        {"nothing kept", "", {}},
        {"no header", "pismo=2\npopisky=1\n", {}},
        {"another version", "orbitrax-volby 2\npismo=2\n", {}},
        {"a header alone", "orbitrax-volby 1", {}},
        {"line ends of another platform",
         "orbitrax-volby 1\r\npismo=3\r\ndrahy=0\r\n",
         {3, false, false, true}},
        {"no final line end", "orbitrax-volby 1\npopisky=1", {0, true, true, true}},
        {"a size beyond the largest",
         "orbitrax-volby 1\npismo=4\npopisky=1\n",
         {0, true, true, true}},
        {"a negative size", "orbitrax-volby 1\npismo=-1\n", {}},
        {"a size of two digits", "orbitrax-volby 1\npismo=02\n", {}},
        {"a switch that is neither",
         "orbitrax-volby 1\ndrahy=ano\nradek=0\n",
         {0, true, false, false}},
        {"unknown keys, a place of free coordinates",
         "orbitrax-volby 1\nmisto=50,14\nx\n=\npismo=1\n",
         {1, true, false, true, *ParsePlace("50,14")}},
        {"a town in other letters", "orbitrax-volby 1\nmisto= BRNO\n", {0, true, false, true, Brno}},
        {"a place that is none",
         "orbitrax-volby 1\nmisto=Brnoo\nradek=0\n",
         {0, true, false, false}},
        {"coordinates off the Earth", "orbitrax-volby 1\nmisto=91,14\n", {}},
        {"an empty place", "orbitrax-volby 1\nmisto=\n", {}},
        {"the last of a repeated key",
         "orbitrax-volby 1\npismo=1\npismo=2\n",
         {2, true, false, true}},
        {"bytes of no text", std::string(Bytes, sizeof Bytes - 1), {0, true, true, true}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ParseChoices(c.text), c.want);
    }
}

class SavingHost : public TestHost {
public:
    void SaveChoices(const std::string& text) override { saved.push_back(text); }
    std::vector<std::string> saved;
};

struct TRig {
    SavingHost host;
    TPresenter presenter{host, [](std::string_view) { return TTextExtent{0, 0, 10, 10}; }};
    TRig() {
        std::mt19937 random(3);
        presenter.Start(random, ",");
        presenter.Resize(800, 600, 1920, 1080, T0);
    }
    void Key(TKeyInput k) { presenter.Key(k, T0); }
    void Type(std::string_view text) {
        for (const char c : text) Key({0, static_cast<char32_t>(c), 0});
    }
};

// The host hears of each change of a choice once, and of nothing else.
TEST(Choices, ThePresenterSavesEachChangeOnce) {
    TRig rig;
    rig.Key({0, U'j', 0});
    rig.Key({VK_HOME, 0, 0});
    rig.presenter.Tick(T0 + 50ms);
    EXPECT_TRUE(rig.host.saved.empty());
    rig.Key({0, U'+', ModCtrl});
    rig.Key({0, U'l', 0});
    rig.Key({VK_SPACE, 0, 0});
    rig.Key({0, U'i', 0});
    rig.presenter.Tick(T0 + 100ms);
    rig.Key({0, U'+', ModCtrl});
    rig.Key({0, U'+', ModCtrl});
    rig.Key({0, U'+', ModCtrl});  // the largest already: no change
    // The place entry: saved when the place is set, not while it is typed; the same place
    // again is no change.
    for (int i = 0; i < 2; ++i) {
        rig.Key({0, U'g', 0});
        rig.Type("brno");
        rig.Key({VK_RETURN, U'\r', 0});
    }
    const std::vector<std::string> want = {
        ChoicesText({1, true, false, true}),  ChoicesText({1, true, true, true}),
        ChoicesText({1, false, true, true}),  ChoicesText({1, false, true, false}),
        ChoicesText({2, false, true, false}), ChoicesText({3, false, true, false}),
        ChoicesText({3, false, true, false, Brno}),
    };
    EXPECT_EQ(rig.host.saved, want);
}

// What the host kept applies before the first paint and is not saved back; the menu's
// defaults and a start from the defaults replace it, all but the place.
TEST(Choices, RestoredThenForgotten) {
    const TChoices kept{2, false, true, false, Brno};
    const TChoices defaultsInBrno{0, true, false, true, Brno};
    {
        TRig rig;
        rig.presenter.RestoreChoices(ChoicesText(kept), T0);
        const TState& s = rig.presenter.State();
        EXPECT_EQ(ChoicesOf(s), kept);
        EXPECT_EQ(s.Sky.Place, Brno);
        EXPECT_DOUBLE_EQ(TextScaleOf(s), 2.0);
        EXPECT_TRUE(rig.host.saved.empty());
        rig.presenter.Command("defaults", T0);
        EXPECT_EQ(ChoicesOf(s), defaultsInBrno);
        EXPECT_EQ(s.Info.FInfoText, "Výchozí nastavení: písmo, dráhy, popisky a stavový řádek");
        EXPECT_EQ(rig.host.saved, std::vector<std::string>{ChoicesText(defaultsInBrno)});
    }
    const struct {
        const char* name;
        std::string kept;
        TChoices want;
    } starts[] = {
        {"nothing kept", "", {}},
        {"choices kept", ChoicesText(kept), defaultsInBrno},
    };
    for (const auto& c : starts) {
        SCOPED_TRACE(c.name);
        TRig rig;
        rig.presenter.ForgetChoices(c.kept);
        EXPECT_EQ(rig.host.saved, std::vector<std::string>{ChoicesText(c.want)});
        EXPECT_EQ(ChoicesOf(rig.presenter.State()), c.want);
    }
}

// --misto and ?misto= win over the kept place and are kept in its stead; a text that is no
// place says so and leaves the kept place.
TEST(Choices, AGivenPlaceWinsOverTheKeptOne) {
    const TChoices kept{1, true, false, true, Brno};
    TRig rig;
    rig.presenter.RestoreChoices(ChoicesText(kept), T0);
    EXPECT_FALSE(rig.presenter.StartPlace("Brnoo", T0));
    EXPECT_EQ(rig.presenter.State().Sky.Place, Brno);
    EXPECT_TRUE(rig.host.saved.empty());
    EXPECT_TRUE(rig.presenter.StartPlace("tromso", T0));
    EXPECT_EQ(rig.presenter.State().Sky.Place, *ParsePlace("Tromsø"));
    EXPECT_EQ(rig.host.saved,
              std::vector<std::string>{ChoicesText({1, true, false, true, *ParsePlace("Tromsø")})});
    // The refusal waits for the first paint, as every message given before it.
    rig.presenter.Paint(T0, {});
    EXPECT_EQ(rig.presenter.State().Info.FInfoText, Tr(TLanguage::Czech, BadPlaceText));
}

}  // namespace
