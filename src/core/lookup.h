#pragma once

#include <cstdint>
#include <string_view>

#include "catalogue.h"

struct TState;

// Bodies by name, and the body in the middle of the surface.

// A key that puts a body in the middle of the surface, and the table name of that body.
struct TFollowKey {
    char32_t key;
    std::string_view name;
};

inline constexpr TFollowKey FollowKeys[] = {
    {U's', "Slunce"},  {U'e', "Merkur"}, {U'v', "Venuše"}, {U'z', "Země"},   {U'm', "Mars"},
    {U'j', "Jupiter"}, {U'a', "Saturn"}, {U'u', "Uran"},   {U'n', "Neptun"}, {U'p', "Pluto"},
};

// The catalogue's text of a body's name, found by its Czech name in the body tables; none for
// any other name.
TText BodyNameText(std::string_view name);

// Index of the planet with exactly this name, or -1.
int32_t FindPlanet(const TState& s, std::string_view t);
// Index of the n-th moon (from 1, in table order) of the planet named t, or -1.
int32_t FindMoon(const TState& s, std::string_view t, int32_t n);

// The letter that follows the planet with this index (0 for the Sun), or 0.
char32_t FollowKeyOf(int32_t planet);

// Index of the followed planet (0 for the Sun), or -1 while the centre is free or was never
// set. The follow rule, the labels, the status line, and the fit and the facts ask this
// one question.
int32_t FollowedPlanet(const TState& s);
// Whether the centre names a body at all (" " is the free centre, "" none yet), without
// looking the name up: the right drag refuses to pan then, even before the planet table is
// filled. Once it is, for every centre the keys and clicks set, this is FollowedPlanet(s) >= 0.
bool FollowsABody(const TState& s);
