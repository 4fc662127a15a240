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

TEST(Choices, TheTextReadsBackAsWritten) {
    const TChoices cases[] = {
        {},
        {3, false, true, false},
        {1, true, true, true},
        {2, false, false, true},
    };
    for (const TChoices& c : cases) {
        SCOPED_TRACE(ChoicesText(c));
        EXPECT_EQ(ParseChoices(ChoicesText(c)), c);
    }
    EXPECT_EQ(ChoicesText({2, false, true, true}),
              "orbitrax-volby 1\npismo=2\ndrahy=0\npopisky=1\nradek=1\n");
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
        {"unknown keys, a place to come",
         "orbitrax-volby 1\nmisto=50,14\nx\n=\npismo=1\n",
         {1, true, false, true}},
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
    const std::vector<std::string> want = {
        ChoicesText({1, true, false, true}),  ChoicesText({1, true, true, true}),
        ChoicesText({1, false, true, true}),  ChoicesText({1, false, true, false}),
        ChoicesText({2, false, true, false}), ChoicesText({3, false, true, false}),
    };
    EXPECT_EQ(rig.host.saved, want);
}

// What the host kept applies before the first paint and is not saved back; the menu's
// defaults and a start from the defaults replace it.
TEST(Choices, RestoredThenForgotten) {
    const TChoices kept{2, false, true, false};
    {
        TRig rig;
        rig.presenter.RestoreChoices(ChoicesText(kept), T0);
        const TState& s = rig.presenter.State();
        EXPECT_EQ(ChoicesOf(s), kept);
        EXPECT_DOUBLE_EQ(TextScaleOf(s), 2.0);
        EXPECT_TRUE(rig.host.saved.empty());
        rig.presenter.Command("defaults", T0);
        EXPECT_EQ(ChoicesOf(s), TChoices{});
        EXPECT_EQ(s.Info.FInfoText, "Výchozí nastavení: písmo, dráhy, popisky a stavový řádek");
        EXPECT_EQ(rig.host.saved, std::vector<std::string>{ChoicesText({})});
    }
    {
        TRig rig;
        rig.presenter.ForgetChoices();
        EXPECT_EQ(rig.host.saved, std::vector<std::string>{ChoicesText({})});
        EXPECT_EQ(ChoicesOf(rig.presenter.State()), TChoices{});
    }
}

}  // namespace
