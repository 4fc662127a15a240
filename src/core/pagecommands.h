#pragma once

#include <string>
#include <string_view>

#include "language.h"

struct TState;

// The command table as the page's controls show it: the buttons over the picture and the
// panel of every command. The page builds both from CommandsJson alone, so a command added to
// the table (commands.h) shows in the panel without a change to the page.
//
// The JSON, for the state as it stands:
//   "texts":     the words and signs of the page's own controls (the panel's button, the
//                body picker, the date and place inputs and their buttons, the check mark of
//                a switch), the page's title, and "lang", the code of the language they are in
//   "groups":    the panel's sections in the order to show them, each {id, title, picker};
//                a group of which nothing can act now comes after those that can
//   "controls":  the buttons over the picture, in their order: {id, sign, place}, place one of
//                "bottom", "side", "top"
//   "commands":  every command in table order: {id, label, key, group, enabled}, "checked" for
//                a switch, "running" for the pause; "key" is the gesture, or nothing, once a
//                finger has touched the page; after them the page's own "position" ("Moje
//                poloha", the device's position as the place), marked "page": true, which the
//                page carries out itself
//   "dateEntry", "placeEntry": whether the date or the place entry is open, and its text
std::string CommandsJson(const TState& s);

// The page's message for an address whose ?seed= is no whole number below 2^32;
// SeedRefusedText is the Czech one.
std::string_view SeedRefusedTextIn(TLanguage language);
extern const std::string_view SeedRefusedText;
