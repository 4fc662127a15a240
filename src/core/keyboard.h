#pragma once

#include <cstdint>

#include "info.h"
#include "language.h"

struct TState;

// Virtual-key codes of the keys the window acts on.
constexpr uint16_t VK_SPACE = 32;
constexpr uint16_t VK_PRIOR = 33;  // Page Up
constexpr uint16_t VK_NEXT = 34;   // Page Down
constexpr uint16_t VK_END = 35;
constexpr uint16_t VK_HOME = 36;
constexpr uint16_t VK_INSERT = 45;
constexpr uint16_t VK_DELETE = 46;
constexpr uint16_t VK_F1 = 112;
// Keys the platform layers pass on for the shortcuts around the commands.
constexpr uint16_t VK_ESCAPE = 27;
constexpr uint16_t VK_C = 'C';
constexpr uint16_t VK_S = 'S';
constexpr uint16_t VK_F11 = 122;
// The menu key and Shift+F10 open the menu of commands.
constexpr uint16_t VK_APPS = 93;
constexpr uint16_t VK_F10 = 121;

constexpr char32_t KeyEscape = 27;

// The shortest drawing interval the keys can set, in milliseconds.
constexpr uint32_t MinInterval = 5;
// How long the key summary stays up.
constexpr std::chrono::seconds HelpLifetime{15};

// A typed character: reset (Esc), follow a body, free the centre, facts, key help, labels,
// status line, zoom in and out, everything in view, the date mode, its entry, its real-time
// rate and its steps (",", "." an hour, "<", ">" a day, "[", "]" a week, "{", "}" a month).
// Upper-case letters and every other character do nothing: false for them.
bool FormKeyPress(TState& s, char32_t Key, TTime now);
// A virtual key: orbits, drawing interval, days per tick, about text.
void FormKeyDown(TState& s, uint16_t Key, TTime now);

// The key summary that "h" and "?" post, in a language; HelpText is the Czech one.
std::string_view HelpTextIn(TLanguage language);
extern const std::string_view HelpText;
