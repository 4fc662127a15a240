#pragma once

#include <Qt>
#include <cstdint>

#include "input.h"
#include "mouse.h"

// Qt's keys, modifiers and mouse buttons in the core's terms.

// The virtual-key code of a Qt key the core looks at, 0 for any other.
uint16_t VirtualKey(int qtKey);
// Qt's modifiers as the core's ModShift, ModCtrl, ModAlt and ModMeta bits.
uint8_t Modifiers(Qt::KeyboardModifiers m);
// The core's button for a Qt mouse button; false for a button the core has no use for.
bool ToButton(Qt::MouseButton qt, TMouseButton& button);
