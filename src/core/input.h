#pragma once

#include <cstdint>
#include <string>

#include "info.h"

struct TState;

// A key as every platform layer reports it: the key's virtual-key code (the codes of
// keyboard.h; a browser's KeyboardEvent.keyCode uses the same numbers), the character it
// typed, and the modifiers held.
enum TKeyModifier : uint8_t {
    ModShift = 1,
    ModCtrl = 2,
    ModAlt = 4,
    ModMeta = 8,  // Super, Windows, Command
};

struct TKeyInput {
    uint16_t VirtualKey = 0;  // 0 for a key the program has no use for
    char32_t Character = 0;   // 0 when the key typed nothing
    uint8_t Modifiers = 0;
};

// What the platform has to do for a key besides what the key changed in the state.
enum class TKeyAction {
    None,
    CopyMessage,       // put ClipboardText on the clipboard
    ToggleFullScreen,
    SavePicture,       // save what the surface shows
    OpenMenu,          // open the menu of commands in the middle of the surface
    Unused,            // the program has no use for the key: it stays the platform's (a
                       // browser's shortcut, a key of the desktop), and nothing changed
};

// The whole keyboard: the command keys act whatever modifiers are held (Shift is never looked
// at), but a letter, a digit or a control character typed with Ctrl, Alt or Super held
// belongs to the desktop and does nothing. Ctrl+C copies the message, Ctrl+S saves the
// picture, F11 switches full screen, Ctrl+plus, Ctrl+minus and Ctrl+0 size the text, the menu
// key and Shift+F10 open the menu of commands. A key that is none of these is Unused.
TKeyAction HandleKey(TState& s, const TKeyInput& key, TTime now);

// The message shown now, one line per line, or nothing once it has expired.
std::string ClipboardText(const TState& s, TTime now);
