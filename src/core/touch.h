#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "language.h"

// Touch in the page. The page maps fingers to the mouse's events (one finger drags as the
// left button, a tap clicks, a double tap is the double click, two fingers moving together
// drag as the right button); the arithmetic of the pinch and what the program says about
// touch live here.
//
// The page's gestures, as its script tracks them:
//
//   idle --down--> pressed --moved > slop--> dragging (left drag) --up--> idle
//     |              |  \--up--> tap: a click, or with the tap before it a double click
//     |              \--held, unmoved--> long press: the menu
//     \-- a second finger from any state --> pinching (wheel + right drag) --all up--> idle
//
// A finger lifted while pinching does not start a drag again until every finger is up.

// The page's controls and where they cover the surface: the message and the status line keep
// clear of them. All zero on the desktop, which has none.
struct TTouchState {
    bool InUse = false;       // a finger has touched the page
    int32_t RightInset = 0;   // pixels at the right edge under the controls
    int32_t BottomInset = 0;  // pixels at the bottom edge under the controls
};

// The wheel's notches for a pinch whose fingers went from `fromDistance` apart to
// `toDistance`: the scale changes by their ratio, as a notch changes it by 1.1. Zero for a
// distance that is not positive and finite.
double PinchNotches(double fromDistance, double toDistance);

// What the key summary adds when touch is in use: the gestures, line by line; TouchHelpText
// is the Czech one.
std::string_view TouchHelpTextIn(TLanguage language);
extern const std::string_view TouchHelpText;
// The key summary as "h" shows it: the keys, and the gestures while touch is in use.
std::string HelpMessage(const TTouchState& touch, TLanguage language = TLanguage::Czech);
