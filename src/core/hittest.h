#pragma once

#include <cstdint>

struct TState;

// A body of the tables: the Sun or a planet, or a moon, by its index.
struct TBodyRef {
    enum class TKind { None, Planet, Moon };
    TKind Kind = TKind::None;
    int32_t Index = -1;
    friend bool operator==(const TBodyRef&, const TBodyRef&) = default;
};

// The pixels of slack around a small disc that a click still counts as on it.
constexpr int64_t HitSlack = 3;

// The body whose disc, as last projected and painted, covers the surface point (x, y): the
// front-most one, in the reverse of the painting order, half discs and moons included.
TBodyRef BodyAt(const TState& s, int64_t x, int64_t y);
// BodyAt, or where no disc covers the point, the body whose disc edge lies within HitSlack
// pixels of it (the nearest one), so that discs of a pixel or two can be clicked.
TBodyRef BodyNear(const TState& s, int64_t x, int64_t y);
// The surface point of the body's centre.
void BodyCentre(const TState& s, TBodyRef body, int64_t& x, int64_t& y);
