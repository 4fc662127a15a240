#include "input.h"

#include "commands.h"
#include "datemode.h"
#include "keyboard.h"
#include "skyview.h"
#include "state.h"

namespace {

constexpr uint8_t DesktopModifiers = ModCtrl | ModAlt | ModMeta;

bool IsVirtualCommand(uint16_t vk) {
    switch (vk) {
        case VK_SPACE:
        case VK_PRIOR:
        case VK_NEXT:
        case VK_END:
        case VK_HOME:
        case VK_INSERT:
        case VK_DELETE:
        case VK_F1:
            return true;
        default:
            return false;
    }
}

// Shortcuts of the desktop and of the window manager are made of these.
bool IsLetterDigitOrControl(char32_t c) {
    return c < 0x20 || c == 0x7F || (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') ||
           (c >= U'A' && c <= U'Z') || c >= 0x80;
}

}  // namespace

TKeyAction HandleKey(TState& s, const TKeyInput& key, TTime now) {
    const uint8_t held = key.Modifiers & DesktopModifiers;
    if (s.Sky.Entry.Open) {
        if (held == 0) PlaceEntryKey(s, key.VirtualKey, key.Character, now);
        return TKeyAction::None;
    }
    if (s.Date.Entry.Open) {
        // The open entry takes every key; shortcuts of the desktop type nothing into it.
        if (held != 0) return TKeyAction::Unused;
        DateEntryKey(s, key.VirtualKey, key.Character, now);
        return TKeyAction::None;
    }
    if (held == ModCtrl && key.VirtualKey == VK_C) return TKeyAction::CopyMessage;
    if (held == ModCtrl && key.VirtualKey == VK_S) return TKeyAction::SavePicture;
    if (key.VirtualKey == VK_F11) return TKeyAction::ToggleFullScreen;
    if (held == 0 && (key.VirtualKey == VK_APPS ||
                      (key.VirtualKey == VK_F10 && (key.Modifiers & ModShift) != 0))) {
        return TKeyAction::OpenMenu;
    }
    if (held == ModCtrl) {
        // Ctrl+plus, Ctrl+minus and Ctrl+0 size the text, as they zoom a page in a browser.
        // A Ctrl+0 that types nothing is known by its virtual key, which is the digit's code.
        const bool zero = key.Character == 0 && key.VirtualKey == U'0';
        switch (zero ? U'0' : key.Character) {
            case U'+':
                ChangeTextSize(s, 1, now);
                return TKeyAction::None;
            case U'-':
                ChangeTextSize(s, -1, now);
                return TKeyAction::None;
            case U'0':
                ChangeTextSize(s, 0, now);
                return TKeyAction::None;
            default:
                break;
        }
    }

    bool used = false;
    if (IsVirtualCommand(key.VirtualKey)) {
        FormKeyDown(s, key.VirtualKey, now);
        used = true;
    }
    char32_t c = key.Character;
    if (c == 0 && key.VirtualKey == VK_ESCAPE) c = KeyEscape;
    if (c != 0 && !(held != 0 && IsLetterDigitOrControl(c))) used = FormKeyPress(s, c, now) || used;
    return used ? TKeyAction::None : TKeyAction::Unused;
}

std::string ClipboardText(const TState& s, TTime now) {
    if (!InfoIsLive(s.Info, now)) return {};
    return ReplaceLineBreaks(s.Info.FInfoText, "\n");
}
