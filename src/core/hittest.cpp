#include "hittest.h"

#include <array>
#include <cmath>
#include <limits>

#include "state.h"

namespace {

// One painted shape: a whole disc (moons) or the lower or upper half of one.
struct TShape {
    TBodyRef body;
    enum class TPart { Whole, Lower, Upper } part = TPart::Whole;
};

// Two halves for each planet, the Sun's two included, and one disc for each moon.
constexpr size_t ShapeCount = 2 * PlanetCount + MoonCount;
using TShapes = std::array<TShape, ShapeCount>;

// The shapes in the order the painter draws them.
TShapes PaintedShapes(const TState& s) {
    TShapes shapes{};
    size_t n = 0;
    const bool lowerFirst = s.View.ProjLength >= 0;
    auto half = [&](int32_t p, bool lower) {
        shapes[n++] = {{TBodyRef::TKind::Planet, p}, lower ? TShape::TPart::Lower : TShape::TPart::Upper};
    };
    half(0, lowerFirst);
    for (size_t i = 1; i < PlanetCount; ++i) {
        const int32_t p = s.DrawOrder[i];
        half(p, lowerFirst);
        for (int32_t k = 0; k < MoonCount; ++k) {
            if (s.Moons[static_cast<size_t>(k)].Parent == p) {
                shapes[n++] = {{TBodyRef::TKind::Moon, k}, TShape::TPart::Whole};
            }
        }
        half(p, !lowerFirst);
    }
    half(0, !lowerFirst);
    return shapes;
}

const TPlanet& Record(const TState& s, TBodyRef b) {
    if (b.Kind == TBodyRef::TKind::Moon) return s.Moons[static_cast<size_t>(b.Index)];
    return s.Planets[static_cast<size_t>(b.Index)];
}

// How far (x, y) lies outside the shape's disc, in pixels; zero or less inside. Doubles keep
// the squares of any 64-bit offsets finite.
double Outside(const TState& s, const TShape& shape, int64_t x, int64_t y) {
    const TPlanet& b = Record(s, shape.body);
    const double dx = static_cast<double>(x) - (static_cast<double>(s.View.OriginX) +
                                                 static_cast<double>(b.Projected.X));
    const double dy = static_cast<double>(y) - (static_cast<double>(s.View.OriginY) +
                                                 static_cast<double>(b.Projected.Y));
    const double r = std::fabs(static_cast<double>(b.Projected.Radius));
    if (shape.part != TShape::TPart::Whole) {
        // A negative radius turns the painted wedge over.
        const bool lower = (shape.part == TShape::TPart::Lower) == (b.Projected.Radius >= 0);
        if (lower ? dy < 0 : dy > 0) return std::fabs(dy);  // beyond the straight edge
    }
    return std::hypot(dx, dy) - r;
}

}  // namespace

TBodyRef BodyAt(const TState& s, int64_t x, int64_t y) {
    const TShapes shapes = PaintedShapes(s);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        if (Outside(s, *it, x, y) <= 0.0) return it->body;
    }
    return {};
}

TBodyRef BodyNear(const TState& s, int64_t x, int64_t y) {
    if (const TBodyRef hit = BodyAt(s, x, y); hit.Kind != TBodyRef::TKind::None) return hit;
    const TShapes shapes = PaintedShapes(s);
    TBodyRef best;
    double bestGap = static_cast<double>(HitSlack);
    for (auto it = shapes.rbegin(); it != shapes.rend(); ++it) {
        const double gap = Outside(s, *it, x, y);
        if (gap <= bestGap && (best.Kind == TBodyRef::TKind::None || gap < bestGap)) {
            best = it->body;
            bestGap = gap;
        }
    }
    return best;
}

void BodyCentre(const TState& s, TBodyRef body, int64_t& x, int64_t& y) {
    const TPlanet& b = Record(s, body);
    x = AddSaturated(s.View.OriginX, b.Projected.X);
    y = AddSaturated(s.View.OriginY, b.Projected.Y);
}
