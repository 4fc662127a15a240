// The command table: the key help laid out from it, what its entries do and when they apply,
// and the ways to the menu (a right click, the menu key, Shift+F10).
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "commands.h"
#include "form.h"
#include "input.h"
#include "keyboard.h"
#include "presenter.h"
#include "presenter_host.h"
#include "state.h"
#include "status.h"

namespace {

using namespace std::chrono_literals;

// A fixed moment instead of the real clock, so runs repeat exactly. Set-up happens at T0, and the
// events under test that must come later use T0 + 1s.
const TTime T0 = TTime{} + 1000s;

// Builds a bare state, without presenter or host. The fixed seed makes every call start from the
// same random sequence, and the comma set as decimal separator is what the expected messages such
// as "1,5×" rely on.
TState Started() {
    TState s;
    std::mt19937 random(3);
    FormCreate(s, random);
    FormResize(s, 800, 600);
    s.DecimalSeparator = ",";
    return s;
}

// Sends each character as a key press with key code 0 and no modifiers, all at T0. The results of
// HandleKey are dropped, so this serves to bring a state into position, not to check whether a key
// was used.
void Type(TState& s, std::u32string_view keys) {
    for (const char32_t k : keys) HandleKey(s, {0, k, 0}, T0);
}

// Splits at '\r' alone. The loop runs one step past the end so that the last piece, which has no
// '\r' after it, is added as well: "a\rb" gives "a" and "b", and an empty text gives one empty
// line. The end test must stay ahead of text[i], or the last step would read past the view.
std::vector<std::string> Lines(std::string_view text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == '\r') {
            lines.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return lines;
}

// The help names every command of the table once, and nothing that is not in it.
TEST(CommandTable, HelpNamesEveryCommandOnce) {
    const THelpLayout help = LayOutHelp();
    EXPECT_EQ(help.Text, HelpText);
    // A multiset keeps repeats, so a command that the help names twice counts 2 and fails; a plain
    // set would hide it. The set of ids below has the other task of catching two table entries
    // that share an id.
    std::multiset<std::string_view> named(help.Ids.begin(), help.Ids.end());
    std::set<std::string_view> ids;
    for (const TCommand& c : Commands()) {
        SCOPED_TRACE(std::string(c.Id));
        EXPECT_TRUE(ids.insert(c.Id).second) << "the id is taken twice";
        EXPECT_EQ(named.count(c.Id), 1u);
        // Compares addresses: the lookup must return the table's own entry, not an equal copy or
        // another entry with the same id.
        EXPECT_EQ(FindCommand(c.Id), &c);
    }
    // The loop above goes from the table to the help; this one goes back, and catches an id in the
    // help that the table lacks.
    for (const std::string_view id : help.Ids) EXPECT_TRUE(ids.count(id)) << id;
    EXPECT_EQ(FindCommand("no-such-command"), nullptr);
}

// The help reads as before, word for word; only the lines of the text size and of the menu
// are new.
TEST(CommandTable, HelpKeepsItsWording) {
    // The order counts here, because the whole vector is compared. A line that is moved, reworded
    // or dropped fails the test.
    const std::vector<std::string> before = {
        "Orbitrax – klávesy a myš",
        "Tělesa do středu: s Slunce, e Merkur, v Venuše, z Země, m Mars,",
        "    j Jupiter, a Saturn, u Uran, n Neptun, p Pluto",
        "x volný střed · Esc výchozí pohled",
        "0 údaje o tělese ve středu · 1–9 údaje o jeho 1. až 9. měsíci",
        "+ / - přiblížit / oddálit · f vše v záběru",
        "Home / End rychlost pohybu +0,1 / −0,1 dne za snímek",
        "Insert / Delete rychlost pohybu +2 / −2 dny za snímek",
        "Page Up / Page Down interval vykreslování −5 / +5 ms",
        "Mezerník dráhy · l popisky · i stavový řádek · h, ? tato nápověda",
        "t skutečné polohy teď / zpět schematický pohyb · d zadat datum (21. 12. 2020 17:14)",
        "    bez data jsou polohy a rychlosti těles schematické",
        "F1 o programu · F11 celá obrazovka",
        "Ctrl+C zkopírovat zprávu · Ctrl+S uložit obrázek do složky Obrázky",
        "Myš:",
        "    klik na těleso: do středu a jeho údaje (na měsíc: jeho planeta a údaje měsíce)",
        "    levé tažení: otáčení a délka průmětu · pravé tažení: posun",
        "    prostřední tažení, kolečko: měřítko · dvojklik: pozastavit a spustit pohyb",
    };
    // Lines that may stand anywhere in the help. They must match to the letter: an altered one is
    // no longer found here, falls among the kept lines and breaks both checks at the end.
    const std::set<std::string> added = {
        "    v datu: r reálný čas · o hodinu zpět / vpřed , / . · o den < / >",
        "    o týden [ / ] · o měsíc { / }",
        "volby zobrazení se pamatují · nabídka: Výchozí nastavení",
        "Ctrl++ / Ctrl+- / Ctrl+0 písmo větší / menší / výchozí",
        "    pravý klik, klávesa Menu, Shift+F10: nabídka příkazů",
        "o obloha z místa pozorování / zpět pohled shora · g zadat místo (Brno, 49.19,16.61)",
        "jazyk v nabídce: Čeština / Slovenčina / English",
    };
    std::vector<std::string> kept;
    size_t news = 0;
    for (const std::string& line : Lines(HelpText)) {
        if (added.count(line)) {
            ++news;
        } else {
            kept.push_back(line);
        }
    }
    EXPECT_EQ(kept, before);
    EXPECT_EQ(news, added.size());
}

// The numeric values of the group enumerators are taken as the menu order. Values that never fall
// from one entry to the next also mean that the entries of a group stand together, so a new
// command belongs beside its group, not at the end of the table.
TEST(CommandTable, GroupsComeInMenuOrder) {
    TCommandGroup last = TCommandGroup::Centre;
    for (const TCommand& c : Commands()) {
        SCOPED_TRACE(std::string(c.Id));
        EXPECT_GE(static_cast<int>(c.Group), static_cast<int>(last));
        last = c.Group;
    }
}

// Which entries can act, and what they are called, as the state changes.
TEST(CommandTable, EnabledAndLabelFollowTheState) {
    struct Case {
        const char* name;
        std::u32string_view keys;  // typed first
        int textSteps;             // Ctrl+plus presses first
        bool running;
        std::string_view id;
        bool enabled;
        const char* label;
    };
    // Where a body or moon exists the label carries its name, otherwise a general wording: with
    // Jupiter followed, facts-4 reads "4 – Kallisto" and is enabled, while facts-5 reads "5.
    // měsíc" and is disabled. Each case checks the label and the enabled state together, since
    // both depend on the same state.
    const Case cases[] = {
        {"no facts with a free centre", U"x", 0, true, "facts-0", false, "Těleso ve středu"},
        {"no moon facts with a free centre", U"x", 0, true, "facts-1", false, "1. měsíc"},
        {"the followed planet's facts", U"j", 0, true, "facts-0", true, "0 – Jupiter"},
        {"the Sun has no moons", U"s", 0, true, "facts-1", false, "1. měsíc"},
        {"the Earth's moon", U"z", 0, true, "facts-1", true, "1 – Měsíc"},
        {"the Earth has one moon", U"z", 0, true, "facts-2", false, "2. měsíc"},
        {"Jupiter's first moon", U"j", 0, true, "facts-1", true, "1 – Io"},
        {"Jupiter's fourth moon", U"j", 0, true, "facts-4", true, "4 – Kallisto"},
        {"Jupiter has four moons", U"j", 0, true, "facts-5", false, "5. měsíc"},
        {"pause while running", U"", 0, true, "pause", true, "Pozastavit"},
        {"resume while paused", U"", 0, false, "pause", true, "Pokračovat"},
        {"the date mode's way back", U"t", 0, true, "date-now", true, "Zpět schematický pohyb"},
        {"no smaller text than normal", U"", 0, true, "text-smaller", false, "Menší písmo"},
        {"normal text is normal", U"", 0, true, "text-normal", false, "Výchozí písmo"},
        {"larger from normal", U"", 0, true, "text-larger", true, "Větší písmo"},
        {"smaller from larger", U"", 1, true, "text-smaller", true, "Menší písmo"},
        {"no larger than the largest", U"", 3, true, "text-larger", false, "Větší písmo"},
        {"centres always", U"x", 0, true, "centre-p", true, "Pluto"},
        {"no steps of the moment without a date", U"", 0, true, "day-on", false, "O den vpřed"},
        {"steps of the moment in the date mode", U"t", 0, false, "month-back", true,
         "O měsíc zpět"},
        {"real time from the schematic motion", U"", 0, true, "real-time", true, "Reálný čas"},
        {"the defaults always", U"", 0, true, "defaults", true, "Výchozí nastavení"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TState s = Started();
        Type(s, c.keys);
        // Three presses reach the largest size, which is why the case with 3 steps expects
        // text-larger to be disabled.
        for (int i = 0; i < c.textSteps; ++i) HandleKey(s, {0, U'+', ModCtrl}, T0);
        // Set after the keys, so that the value of the case stands whatever the typed keys did to
        // Running.
        s.Running = c.running;
        const TCommand* command = FindCommand(c.id);
        // An ASSERT, because the next lines dereference the pointer; a mistyped id then ends the
        // test with a message instead of a crash.
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(CommandEnabled(s, *command), c.enabled);
        EXPECT_EQ(CommandLabel(s, *command), c.label);
    }
}

// Tells a switch that is off from a command that is no switch: "fit" must answer None, not Off.
TEST(CommandTable, SwitchesShowWhetherTheyAreOn) {
    TState s = Started();
    // One switch off and one on, set directly in the state, so that a constant answer or two
    // switches mixed up would fail.
    s.ShowOrbits = false;
    s.ShowLabels = true;
    EXPECT_EQ(CommandChecked(s, *FindCommand("orbits")), TCommandCheck::Off);
    EXPECT_EQ(CommandChecked(s, *FindCommand("labels")), TCommandCheck::On);
    EXPECT_EQ(CommandChecked(s, *FindCommand("status")), TCommandCheck::On);
    EXPECT_EQ(CommandChecked(s, *FindCommand("fit")), TCommandCheck::None);
    EXPECT_EQ(CommandChecked(s, *FindCommand("real-time")), TCommandCheck::Off);
    Type(s, U"r");
    EXPECT_EQ(CommandChecked(s, *FindCommand("real-time")), TCommandCheck::On);
    // Nothing but Running changes between the last two checks, so the tick of real-time has to
    // depend on it as well as on what the key r set.
    s.Running = false;  // paused by a double click
    EXPECT_EQ(CommandChecked(s, *FindCommand("real-time")), TCommandCheck::Off);
}

// A presenter with a host that only keeps what it was asked.
class RecordingHost : public TestHost {
public:
    void CopyText(const std::string& text) override { copied.push_back(text); }
    void ToggleFullScreen() override { ++fullScreens; }
    void SavePicture() override { ++saves; }
    // Keeps the position too, so the menu tests can check where the menu was asked for and, by the
    // length of the list, how often.
    void OpenMenu(int32_t x, int32_t y) override { menus.push_back({x, y}); }

    std::vector<std::string> copied;
    int fullScreens = 0;
    int saves = 0;
    std::vector<std::pair<int32_t, int32_t>> menus;
};

struct TRig {
    // Must stay above the presenter: members are built in the order of declaration and destroyed
    // in reverse, so the host exists before the presenter receives it and outlives it.
    RecordingHost host;
    // Gives every text the same extent, so the presenter runs without a font or a window.
    TPresenter presenter{host, [](std::string_view) { return TTextExtent{0, 0, 10, 10}; }};
    TRig() {
        std::mt19937 random(3);
        presenter.Start(random, ",");
        presenter.Resize(800, 600, 1920, 1080, T0);
        presenter.Key({0, U'j', 0}, T0);  // a followed planet, so the facts act
    }
};

// Every entry does what its key, or the double click, does: the same state, the same
// message and the same request of the platform.
TEST(CommandTable, EachCommandActsAsItsKey) {
    // Two rigs start from the same seed and the same set-up; one gets the command by its id, the
    // other the matching key or mouse input at the same moment. Any difference afterwards
    // therefore comes from the path taken. Fresh rigs for each entry keep one command from
    // affecting the next.
    for (const TCommand& c : Commands()) {
        SCOPED_TRACE(std::string(c.Id));
        TRig byCommand;
        TRig byInput;
        const TKeyAction action = byCommand.presenter.Command(c.Id, T0 + 1s);
        if (c.Input == TCommandInput::DoubleClick) {
            byInput.presenter.MouseDoubleClick(TMouseButton::mbLeft, 5, 5, T0 + 1s);
            // The release completes the button sequence, so the rig is not compared with a button
            // still held.
            byInput.presenter.MouseRelease(TMouseButton::mbLeft, 5, 5, T0 + 1s);
            EXPECT_EQ(action, TKeyAction::None);
        } else if (c.Input == TCommandInput::MenuOnly) {
            // No key: what it does is its own (the choices' tests).
            EXPECT_EQ(action, TKeyAction::None);
            // There is no input to compare with, so the second rig would stay untouched and the
            // comparisons below would fail for a command that works.
            continue;
        } else {
            EXPECT_EQ(action, byInput.presenter.Key(c.Key, T0 + 1s));
        }
        const TState& a = byCommand.presenter.State();
        const TState& b = byInput.presenter.State();
        EXPECT_EQ(a.Info.FInfoText, b.Info.FInfoText);
        // Equal text is not enough: the serial must agree too, which shows a message given on one
        // path and not on the other even when the wording is the same.
        EXPECT_EQ(a.Info.FInfoSerial, b.Info.FInfoSerial);
        EXPECT_EQ(a.CentreName, b.CentreName);
        EXPECT_EQ(a.Running, b.Running);
        EXPECT_EQ(a.DaysPerTick, b.DaysPerTick);
        EXPECT_EQ(a.Interval, b.Interval);
        EXPECT_EQ(a.ShowOrbits, b.ShowOrbits);
        EXPECT_EQ(a.ShowLabels, b.ShowLabels);
        EXPECT_EQ(a.Status.Shown, b.Status.Shown);
        EXPECT_EQ(a.TextSize, b.TextSize);
        EXPECT_EQ(a.Date.On, b.Date.On);
        EXPECT_EQ(a.Date.Entry.Open, b.Date.Entry.Open);
        // Exact comparison without a tolerance is right here, since both rigs must go through the
        // same arithmetic from the same start.
        EXPECT_EQ(a.View.ProjScale, b.View.ProjScale);
        EXPECT_EQ(a.View.OriginX, b.View.OriginX);
        // Whole lists and counts are compared, so a request made twice, or made on one path alone,
        // fails as well.
        EXPECT_EQ(byCommand.host.copied, byInput.host.copied);
        EXPECT_EQ(byCommand.host.fullScreens, byInput.host.fullScreens);
        EXPECT_EQ(byCommand.host.saves, byInput.host.saves);
    }
    // And one that is not in the table does nothing.
    TRig rig;
    // Read after the rig's set-up, because the key j pressed there may already have given a
    // message.
    const uint64_t serial = rig.presenter.State().Info.FInfoSerial;
    EXPECT_EQ(rig.presenter.Command("nothing", T0 + 1s), TKeyAction::None);
    EXPECT_EQ(rig.presenter.State().Info.FInfoSerial, serial);
}

// The size is an index from 0 to 3, and the message gives the scale: 0 is 1,0×, 1 is 1,5× and 3 is
// 3,0×. Two steps up and one down go 0, 1, 2, 1 and end at 1,5×. A step beyond either end leaves
// the index alone but still reports the size.
TEST(TextSize, CtrlPlusMinusAndZeroStepThroughTheSizes) {
    struct Case {
        const char* name;
        std::vector<TKeyInput> keys;
        int32_t size;
        const char* message;  // how the last one starts, or nullptr for none at all
    };
    const TKeyInput plus{0, U'+', ModCtrl};
    const TKeyInput minus{0, U'-', ModCtrl};
    // Carries both the key code and the character, unlike plus and minus, which have the character
    // alone. A later case sends the code with character 0 and expects the same result, so Ctrl+0
    // must be recognised by its key code.
    const TKeyInput zero{'0', U'0', ModCtrl};
    const Case cases[] = {
        {"one step up", {plus}, 1, "Velikost písma: 1,5×"},
        {"to the largest", {plus, plus, plus}, 3, "Velikost písma: 3,0×"},
        {"the largest is the end", {plus, plus, plus, plus}, 3, "Velikost písma: 3,0×"},
        {"down again", {plus, plus, minus}, 1, "Velikost písma: 1,5×"},
        {"normal is the end down", {minus}, 0, "Velikost písma: 1,0×"},
        {"Ctrl+0 back to normal", {plus, plus, zero}, 0, "Velikost písma: 1,0×"},
        {"Ctrl+0 typing nothing", {plus, {'0', 0, ModCtrl}}, 0, "Velikost písma: 1,0×"},
        {"Ctrl+Shift+plus", {{0, U'+', ModCtrl | ModShift}}, 1, "Velikost písma: 1,5×"},
        {"Ctrl+Alt+plus zooms as before", {{0, U'+', ModCtrl | ModAlt}}, 0, "Měřítko: "},
        {"Ctrl+Alt+0 is the desktop's", {{'0', U'0', ModCtrl | ModAlt}}, 0, nullptr},
        {"plain plus still zooms", {{0, U'+', 0}}, 0, "Měřítko: "},
        {"Ctrl+Insert is still Insert", {{VK_INSERT, 0, ModCtrl}}, 0, "Rychlost pohybu: 3,0 [dny]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TState s = Started();
        const uint64_t serial = s.Info.FInfoSerial;
        // A key that changes nothing stays the desktop's.
        const TKeyAction used = c.message == nullptr ? TKeyAction::Unused : TKeyAction::None;
        // Every key of the sequence must give this result, not just the last. A step beyond the
        // largest size thus counts as used, although the size stays.
        for (const TKeyInput& k : c.keys) EXPECT_EQ(HandleKey(s, k, T0), used);
        EXPECT_EQ(s.TextSize, c.size);
        if (c.message == nullptr) {
            EXPECT_EQ(s.Info.FInfoSerial, serial);
        } else {
            // A search with rfind from position 0 can match at the start alone, so this checks the
            // prefix. The rest stays open, such as the number after "Měřítko: ".
            EXPECT_EQ(s.Info.FInfoText.rfind(c.message, 0), 0u) << s.Info.FInfoText;
        }
    }
}

TEST(Menu, KeysThatOpenIt) {
    struct Case {
        const char* name;
        TKeyInput key;
        TKeyAction action;
    };
    // Modifiers must match exactly: F10 opens the menu with Shift alone, and adding Ctrl makes the
    // key Unused, as Alt does with the menu key.
    const Case cases[] = {
        {"the menu key", {VK_APPS, 0, 0}, TKeyAction::OpenMenu},
        {"Shift+F10", {VK_F10, 0, ModShift}, TKeyAction::OpenMenu},
        {"F10 alone", {VK_F10, 0, 0}, TKeyAction::Unused},
        {"Ctrl+Shift+F10", {VK_F10, 0, ModCtrl | ModShift}, TKeyAction::Unused},
        {"Alt+menu key", {VK_APPS, 0, ModAlt}, TKeyAction::Unused},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRig rig;
        EXPECT_EQ(rig.presenter.Key(c.key, T0 + 1s), c.action);
        if (c.action == TKeyAction::OpenMenu) {
            // In the middle of the surface.
            ASSERT_EQ(rig.host.menus.size(), 1u);
            // The rig's surface is 800 by 600, and a key brings no pointer position, hence 400,
            // 300.
            EXPECT_EQ(rig.host.menus[0], std::make_pair(400, 300));
        } else {
            EXPECT_TRUE(rig.host.menus.empty());
        }
    }
}

// A right click opens the menu where it was made; a right drag pans as ever and opens
// nothing; other buttons never open it.
TEST(Menu, RightClickOpensItAndRightDragPans) {
    struct Move {
        int32_t x;
        int32_t y;
    };
    struct Case {
        const char* name;
        TMouseButton button;
        // An empty list means a release at the press point itself.
        std::vector<Move> moves;  // between press at (100, 100) and release at the last
        bool opens;
    };
    // Offsets of up to 4 pixels on each axis still count as a click, while 20 do not. Going to x =
    // 130 and back to 100 is no click either: the decision rests on the whole path, not on the
    // distance between press and release.
    const Case cases[] = {
        {"still", TMouseButton::mbRight, {}, true},
        {"within the slop", TMouseButton::mbRight, {{103, 96}, {104, 104}}, true},
        {"a drag", TMouseButton::mbRight, {{120, 100}}, false},
        {"a drag back to the press point", TMouseButton::mbRight, {{130, 100}, {100, 100}}, false},
        {"the left button", TMouseButton::mbLeft, {}, false},
        {"the middle button", TMouseButton::mbMiddle, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TRig rig;
        rig.presenter.Key({0, U'x', 0}, T0);  // a free centre, so the right drag pans
        // Read after the key x and before the press, so that the difference measured at the end
        // comes from the mouse alone.
        const int64_t originX = rig.presenter.State().View.OriginX;
        Move last{100, 100};
        rig.presenter.MousePress(c.button, last.x, last.y, T0);
        for (const Move& m : c.moves) {
            rig.presenter.MouseMove(m.x, m.y, T0);
            last = m;
        }
        rig.presenter.MouseRelease(c.button, last.x, last.y, T0);
        if (c.opens) {
            ASSERT_EQ(rig.host.menus.size(), 1u);
            EXPECT_EQ(rig.host.menus[0], std::make_pair(last.x, last.y));
        } else {
            EXPECT_TRUE(rig.host.menus.empty());
        }
        // Holds for clicks too: the case within the slop is released at x = 104, so the origin
        // ends 4 further right although the menu opens. The drag back to 100 ends with no shift at
        // all.
        if (c.button == TMouseButton::mbRight) {
            // The pan follows the pointer: where it was released, whatever came between.
            EXPECT_EQ(rig.presenter.State().View.OriginX, originX + (last.x - 100));
        }
    }
}

TEST(Menu, TheStatusLineSaysHowToOpenIt) {
    TState s = Started();
    // Taken before the flag is set, so the comparison shows that the hint is added at the end and
    // the rest of the line stays the same.
    const std::string plain = StatusText(s);
    s.Status.MenuHint = true;
    EXPECT_EQ(StatusText(s), plain + " · pravý klik – nabídka");
}

}  // namespace
