/*
 * Linear scans turn names into table indices, -1 meaning no match; the followed body is looked up
 * from the centre's name on each call, so no index is cached.
 */
#include "lookup.h"

#include <cstddef>
#include <iterator>

#include "bodies.h"
#include "state.h"

namespace {

// Centre names shorter than this are "none" or the free centre: no planet is searched for.
constexpr size_t MinFollowedName = 3;

}  // namespace

// This checks the count only; the order matters too, since FormKeyPress takes a key's position as
// the planet's index.
static_assert(std::size(FollowKeys) == PlanetCount, "a key for every planet and the Sun");

char32_t FollowKeyOf(int32_t planet) {
    // The -1 of a failed lookup can be passed straight in and gives 0.
    if (planet < 0 || planet >= PlanetCount) return 0;
    return FollowKeys[static_cast<size_t>(planet)];
}

int32_t FindPlanet(const TState& s, std::string_view t) {
    for (int32_t i = 0; i < PlanetCount; ++i) {
        if (s.Planets[static_cast<size_t>(i)].Name == t) return i;
    }
    return -1;
}

int32_t FindMoon(const TState& s, std::string_view t, int32_t n) {
    const int32_t p = FindPlanet(s, t);
    int32_t count = 0;
    for (int32_t k = 0; k < MoonCount; ++k) {
        if (s.Moons[static_cast<size_t>(k)].Parent == p) {
            ++count;
            // The count is already 1 at the first match, so an n of 0 or less ends in -1.
            if (count == n) return k;
        }
    }
    return -1;
}

int32_t FollowedPlanet(const TState& s) {
    return s.CentreName.size() >= MinFollowedName ? FindPlanet(s, s.CentreName) : -1;
}

bool FollowsABody(const TState& s) { return s.CentreName.size() >= 2; }
