/*
 * Translates Qt's key codes, modifier flags and mouse buttons into the core's values, in three
 * functions that share no state and can be called in any order.
 */
#include "keymap.h"

#include "datemode.h"
#include "keyboard.h"

namespace {

// Qt's codes of the keys the core looks at; letters and digits carry their virtual-key codes
// in Qt as well.
struct TKeyCode {
    int qt;
    uint16_t vk;
};

// Return and the keypad's Enter are separate keys in Qt but both give VK_RETURN, so the code alone
// cannot tell them apart.
constexpr TKeyCode KeyCodes[] = {
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},  {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},     {Qt::Key_Insert, VK_INSERT},
    {Qt::Key_Delete, VK_DELETE},  {Qt::Key_F1, VK_F1},         {Qt::Key_F11, VK_F11},
    {Qt::Key_Escape, VK_ESCAPE},  {Qt::Key_Return, VK_RETURN}, {Qt::Key_Enter, VK_RETURN},
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Menu, VK_APPS},     {Qt::Key_F10, VK_F10},
};

}  // namespace

uint16_t VirtualKey(int qtKey) {
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)) {
        // Key_A is 0x41, so the value fits 16 bits unchanged.
        return static_cast<uint16_t>(qtKey);
    }
    for (const TKeyCode& k : KeyCodes) {
        if (k.qt == qtKey) return k.vk;
    }
    return 0;
}

uint8_t Modifiers(Qt::KeyboardModifiers m) {
    // Flags add up: Ctrl with Shift gives ModCtrl | ModShift, while others, such as
    // KeypadModifier, are dropped.
    uint8_t out = 0;
    if (m & Qt::ShiftModifier) out |= ModShift;
    if (m & Qt::ControlModifier) out |= ModCtrl;
    if (m & Qt::AltModifier) out |= ModAlt;
    if (m & Qt::MetaModifier) out |= ModMeta;
    return out;
}

bool ToButton(Qt::MouseButton qt, TMouseButton& button) {
    switch (qt) {
        case Qt::LeftButton:
            button = TMouseButton::mbLeft;
            return true;
        case Qt::RightButton:
            button = TMouseButton::mbRight;
            return true;
        case Qt::MiddleButton:
            button = TMouseButton::mbMiddle;
            return true;
        default:
            // `button` is left as the caller had it, so read it only after true.
            return false;
    }
}
