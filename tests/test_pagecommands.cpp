// The command table as the page reads it, and the commands of a menu or a control while the
// date entry is open.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>
#include <string_view>

#include "commands.h"
#include "form.h"
#include "keyboard.h"
#include "pagecommands.h"
#include "presenter.h"
#include "presenter_host.h"
#include "state.h"

namespace {

using namespace std::chrono_literals;

const TTime T0 = TTime{} + 1000s;

TState Started() {
    TState s;
    std::mt19937 random(3);
    FormCreate(s, random);
    FormResize(s, 800, 600);
    s.DecimalSeparator = ",";
    return s;
}

// The JSON object of the command with this id, as the page gets it.
std::string CommandEntry(const std::string& json, std::string_view id) {
    const size_t at = json.find("{\"id\":\"" + std::string(id) + "\",\"label\"");
    if (at == std::string::npos) return {};
    // The key's name may itself be a brace ("}"): the entry ends after its group.
    const size_t end = json.find('}', json.find("\"group\"", at));
    return json.substr(at, end - at + 1);
}

// Where each group stands in the "groups" list.
size_t GroupAt(const std::string& json, std::string_view id) {
    return json.find("{\"id\":\"" + std::string(id) + "\",\"title\"");
}

TEST(PageCommands, EveryCommandOfTheTableOnceWithItsGroupTitleAndState) {
    TState s = Started();
    const std::string json = CommandsJson(s);
    for (const TCommand& c : Commands()) {
        SCOPED_TRACE(std::string(c.Id));
        const std::string entry = CommandEntry(json, c.Id);
        ASSERT_FALSE(entry.empty());
        EXPECT_EQ(json.find(entry, json.find(entry) + 1), std::string::npos);
        EXPECT_NE(entry.find("\"group\":\"" + std::string(GroupId(c.Group)) + "\""),
                  std::string::npos);
        EXPECT_NE(GroupAt(json, GroupId(c.Group)), std::string::npos);
    }
    EXPECT_NE(json.find("{\"id\":\"motion\",\"title\":\"Pohyb\",\"picker\":false}"),
              std::string::npos);
    EXPECT_NE(json.find("{\"id\":\"centre\",\"title\":\"Do středu\",\"picker\":true}"),
              std::string::npos);
    EXPECT_EQ(CommandEntry(json, "pause"),
              "{\"id\":\"pause\",\"label\":\"Pozastavit\",\"key\":\"dvojklik\",\"group\":"
              "\"motion\",\"enabled\":true,\"running\":true}");
    EXPECT_NE(CommandEntry(json, "orbits").find("\"checked\":true"), std::string::npos);
    EXPECT_NE(json.find("\"dateEntry\":{\"open\":false,\"text\":\"\"}"), std::string::npos);
    EXPECT_NE(json.find("\"placeEntry\":{\"open\":false,\"text\":\"\"}"), std::string::npos);
    EXPECT_NE(json.find("\"position\":\"Moje poloha\""), std::string::npos);  // the input's button
    // The page's own command, in the time group after the place entry.
    EXPECT_EQ(CommandEntry(json, "position"),
              "{\"id\":\"position\",\"label\":\"Moje poloha\",\"key\":\"\",\"group\":"
              "\"time\",\"enabled\":true,\"page\":true}");
    EXPECT_GT(json.find("\"id\":\"position\""), json.find("\"id\":\"place-entry\""));
    // Each control runs a command of the table.
    for (const std::string_view id : {"pause", "slower", "faster", "zoom-in", "zoom-out", "fit",
                                      "help"}) {
        EXPECT_NE(json.find("{\"id\":\"" + std::string(id) + "\",\"sign\""), std::string::npos)
            << id;
    }
}

// What can act now comes first: the facts of a body wait at the end until one is followed.
TEST(PageCommands, GroupsThatCannotActComeLast) {
    TState s = Started();
    std::string json = CommandsJson(s);
    EXPECT_GT(GroupAt(json, "facts"), GroupAt(json, "other"));
    EXPECT_LT(GroupAt(json, "centre"), GroupAt(json, "motion"));
    FormKeyPress(s, U'j', T0);
    json = CommandsJson(s);
    EXPECT_LT(GroupAt(json, "centre"), GroupAt(json, "facts"));
    EXPECT_LT(GroupAt(json, "facts"), GroupAt(json, "motion"));
}

// A finger has no keys: the shortcut shown is the gesture, or nothing.
TEST(PageCommands, OnTouchTheShortcutIsTheGestureOrNothing) {
    TState s = Started();
    s.Touch.InUse = true;
    const std::string json = CommandsJson(s);
    const struct {
        std::string_view id, key;
    } cases[] = {
        {"pause", "dvojí klepnutí"}, {"zoom-in", "roztažení prstů"},
        {"zoom-out", "sevření prstů"}, {"faster", ""}, {"interval-shorter", ""},
        {"text-larger", ""}, {"centre-j", ""},
    };
    for (const auto& c : cases) {
        EXPECT_NE(CommandEntry(json, c.id).find("\"key\":\"" + std::string(c.key) + "\""),
                  std::string::npos)
            << c.id;
    }
}

TEST(PageCommands, SeedRefusedIsOneMessageOfTwoLines) {
    EXPECT_EQ(SeedRefusedText.find('\r'), SeedRefusedText.rfind('\r'));
    EXPECT_NE(SeedRefusedText.find('\r'), std::string_view::npos);
}

struct TRig {
    TestHost host;
    TPresenter presenter{host, [](std::string_view) { return TTextExtent{0, 0, 10, 10}; }};
    TRig() {
        std::mt19937 random(3);
        presenter.Start(random, ",");
        presenter.Resize(800, 600, 1920, 1080, T0);
    }
};

// A command chosen while an entry is open is no key typed into it: the entry closes and the
// command acts as it would with the entry closed.
TEST(PageCommands, ACommandActsWhileAnEntryIsOpen) {
    const struct {
        std::string_view entry, id;
        bool dated;
    } cases[] = {
        {"date-entry", "date-now", true},   {"date-entry", "zoom-in", false},
        {"date-entry", "date-entry", false}, {"place-entry", "date-now", true},
        {"place-entry", "zoom-in", false},  {"place-entry", "place-entry", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " " + std::string(c.id));
        TRig closed;
        TRig open;
        open.presenter.Command(c.entry, T0 + 1s);
        open.presenter.Key({0, U'2', 0}, T0 + 1s);
        const TState& s = open.presenter.State();
        ASSERT_TRUE(s.Date.Entry.Open || s.Sky.Entry.Open);
        open.presenter.Command(c.id, T0 + 2s);
        EXPECT_FALSE(s.Date.Entry.Open);
        EXPECT_FALSE(s.Sky.Entry.Open);
        EXPECT_EQ(s.Date.On, c.dated);
        if (c.id == c.entry) {
            EXPECT_FALSE(s.Info.FInfoVisible);
            continue;
        }
        closed.presenter.Command(c.id, T0 + 2s);
        EXPECT_EQ(s.Info.FInfoText, closed.presenter.State().Info.FInfoText);
        EXPECT_EQ(s.View.ProjScale, closed.presenter.State().View.ProjScale);
    }
}

}  // namespace
