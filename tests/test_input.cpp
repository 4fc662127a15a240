// The keyboard as the platform layers deliver it, and the frame loop they run.
#include <gtest/gtest.h>

#include <chrono>
#include <random>
#include <string>

#include "form.h"
#include "frameloop.h"
#include "input.h"
#include "keyboard.h"
#include "mouse.h"
#include "state.h"

namespace {

using namespace std::chrono_literals;

const TTime T0 = TTime{} + 1000s;

// A started program with a fixed seed, so every call gives the same state. No message is up yet,
// which the clipboard test relies on. The comma is set because the expected messages are written
// with it, as in "3,0".
TState Started() {
    TState s;
    std::mt19937 random(3);
    FormCreate(s, random);
    FormResize(s, 800, 600);
    s.DecimalSeparator = ",";
    return s;
}

// One key event, the action HandleKey must return for it, and the message it must leave.
struct TKeyCase {
    const char* name;
    TKeyInput key;
    TKeyAction action;
    const char* message;  // posted, or nullptr for no message at all
};

TEST(HandleKey, ModifiersAndShortcuts) {
    // The same Esc character counts only with its virtual key: Ctrl+[ brings it without one and is
    // Unused. A digit gives None even when it names no moon, as it is still a command, though it
    // posts nothing.
    const TKeyCase cases[] = {
        {"plain letter", {'J', U'j', 0}, TKeyAction::None, "Jupiter do středu"},
        {"Shift is not looked at", {'J', U'j', ModShift}, TKeyAction::None, "Jupiter do středu"},
        {"Alt+letter", {'J', U'j', ModAlt}, TKeyAction::Unused, nullptr},
        {"Super+letter", {'Z', U'z', ModMeta}, TKeyAction::Unused, nullptr},
        {"Ctrl+letter", {'X', U'x', ModCtrl}, TKeyAction::Unused, nullptr},
        {"Alt+digit", {'0', U'0', ModAlt}, TKeyAction::Unused, nullptr},
        {"Ctrl+[ types Esc", {0, KeyEscape, ModCtrl}, TKeyAction::Unused, nullptr},
        {"Esc key", {VK_ESCAPE, KeyEscape, 0}, TKeyAction::None, "Výchozí pozice"},
        {"Esc key typing nothing", {VK_ESCAPE, 0, 0}, TKeyAction::None, "Výchozí pozice"},
        {"Ctrl+Insert is Insert", {VK_INSERT, 0, ModCtrl}, TKeyAction::None,
         "Rychlost pohybu: 3,0 [dny]"},
        {"Shift+Insert", {VK_INSERT, 0, ModShift}, TKeyAction::None, "Rychlost pohybu: 3,0 [dny]"},
        {"Ctrl+Delete", {VK_DELETE, 0, ModCtrl}, TKeyAction::None, "Rychlost pohybu: -1,0 [dny]"},
        {"Alt+Page Up", {VK_PRIOR, 0, ModAlt}, TKeyAction::None, "Rychlost vykreslování: 45 ms"},
        {"Ctrl+C copies", {VK_C, 3, ModCtrl}, TKeyAction::CopyMessage, nullptr},
        {"Ctrl+Shift+C copies", {VK_C, 3, ModCtrl | ModShift}, TKeyAction::CopyMessage, nullptr},
        {"Ctrl+Alt+C is no copy", {VK_C, 0, ModCtrl | ModAlt}, TKeyAction::Unused, nullptr},
        {"Ctrl+S saves", {VK_S, 19, ModCtrl}, TKeyAction::SavePicture, nullptr},
        {"F11", {VK_F11, 0, 0}, TKeyAction::ToggleFullScreen, nullptr},
        {"unknown key", {200, 0, 0}, TKeyAction::Unused, nullptr},
        {"a letter of no command", {'Q', U'q', 0}, TKeyAction::Unused, nullptr},
        {"Ctrl+plus sizes the text", {0, U'+', ModCtrl}, TKeyAction::None, "Velikost písma: 1,5×"},
        {"a digit of no moon", {'7', U'7', 0}, TKeyAction::None, nullptr},
    };
    for (const TKeyCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new state for each case keeps the steps from adding up: both Insert rows start at 1,0
        // and so reach 3,0.
        TState s = Started();
        const uint64_t serial = s.Info.FInfoSerial;
        EXPECT_EQ(HandleKey(s, c.key, T0), c.action);
        if (c.message == nullptr) {
            // The serial is compared, not the text, because posting the same text again would
            // otherwise go unnoticed.
            EXPECT_EQ(s.Info.FInfoSerial, serial);
        } else {
            EXPECT_EQ(s.Info.FInfoText, c.message);
        }
    }
}

TEST(HandleKey, SpaceTogglesTheOrbitsOnceAndHelpComesWithAnyModifier) {
    TState s = Started();
    // The event carries both a virtual key and a character. Toggling once for each would leave the
    // orbits shown again.
    HandleKey(s, {VK_SPACE, U' ', 0}, T0);
    EXPECT_FALSE(s.ShowOrbits);
    // Ctrl makes a letter Unused in the table above, but it must not block the help.
    HandleKey(s, {0, U'?', ModCtrl | ModShift}, T0);
    EXPECT_EQ(s.Info.FInfoText, HelpText);
}

TEST(ClipboardText, LinesOfTheLiveMessage) {
    TState s = Started();
    EXPECT_EQ(ClipboardText(s, T0), "");
    SetInfo(s.Info, "a\rb\r", T0);
    // Each break becomes a line feed, the one at the end included.
    EXPECT_EQ(ClipboardText(s, T0 + 1s), "a\nb\n");
    EXPECT_EQ(ClipboardText(s, T0 + 5s), "");
}

TEST(RestartTimerNow, OnlyWhenTheNextTickComesSooner) {
    // In these rows the timer restarts exactly when wanted is less than remaining: 45 against 49
    // restarts, 45 against 40 does not, and an equal 50 does not either. Restarting in the other
    // cases would put off a tick already due, so repeated key presses could hold the ticks back.
    struct {
        int32_t wanted, current;
        int64_t remaining;
        bool restart;
    } const cases[] = {
        {45, 50, 40, false},        // shorter, but the tick due is sooner still
        {45, 50, 49, true},         // the new interval brings it forward
        {10045, 10050, 9500, false},  // Page Up at a long interval: never postponed
        {55, 50, 30, false},        // longer: from the next tick
        {50, 50, 50, false},        // unchanged
        {50, 10050, 9000, true},    // Esc at a long interval
    };
    for (const auto& c : cases) {
        EXPECT_EQ(RestartTimerNow(c.wanted, c.current, c.remaining), c.restart)
            << c.wanted << " " << c.current << " " << c.remaining;
    }
}

TEST(TimerInterval, FitsAPlatformTimer) {
    TState s;
    // The interval is unsigned and this value exceeds the largest int32_t, so it must be capped; a
    // plain conversion to 32 signed bits would give -294967296.
    s.Interval = 4000000000u;
    EXPECT_EQ(TimerInterval(s), 2147483647);
    s.Interval = 5;
    EXPECT_EQ(TimerInterval(s), 5);
}

}  // namespace
