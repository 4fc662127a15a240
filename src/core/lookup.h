#pragma once

#include <cstdint>
#include <string_view>

struct TState;

// Bodies by name, and the body in the middle of the surface.

// The keys that put a planet (or the Sun) in the middle of the surface, by the planet's index:
// "Slunce", "Merkur", "Venuše", "Země", "Mars", "Jupiter", "Saturn", "Uran", "Neptun", "Pluto".
inline constexpr char32_t FollowKeys[] = {U's', U'e', U'v', U'z', U'm',
                                          U'j', U'a', U'u', U'n', U'p'};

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
