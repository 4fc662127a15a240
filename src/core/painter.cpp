#include "painter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "canvas.h"
#include "labels.h"
#include "state.h"

namespace {

constexpr int OrbitSegments = 30;
constexpr double OrbitStep = 12.0;  // degrees per segment

struct TScreenPoint {
    int64_t x = 0;
    int64_t y = 0;
};

TScreenPoint ScreenPointOf(const TState& s, const TPlanet& body) {
    return {AddSaturated(s.View.OriginX, body.Projected.X),
            AddSaturated(s.View.OriginY, body.Projected.Y)};
}

}  // namespace

void SortDrawOrder(TState& s) {
    auto key = [&](int32_t p) { return s.Planets[static_cast<size_t>(p)].Position.x; };
    for (int pass = 0; pass < 8; ++pass) {
        bool swapped = false;
        for (size_t k = 1; k <= 8; ++k) {
            if (key(s.DrawOrder[k]) < key(s.DrawOrder[k + 1])) {
                std::swap(s.DrawOrder[k], s.DrawOrder[k + 1]);
                swapped = true;
            }
        }
        if (!swapped) break;
    }
}

namespace {

// The vertex offsets of an orbit around the Sun depend on the view's matrix alone, not on the
// bodies' motion or the origin: they are computed once per view. (A moon's ring moves with
// its planet, and its rounding with it, so it is computed at every paint.)
struct TOrbitOffsets {
    int32_t Distance = 0;
    double Inclination = 0.0;
    double Perihelion = 0.0;
    std::array<TOffset, OrbitSegments + 1> Vertex{};
};

struct TOrbitCache {
    TMatrix4 Matrix{};
    std::array<TOrbitOffsets, 16> Orbits{};
    size_t Count = 0;
};

}  // namespace

namespace {

// Every orbit has its vertices at the same angles: their cosines and sines are computed once
// for the program.
const std::array<std::array<double, 2>, OrbitSegments + 1>& Turn() {
    static const auto turn = [] {
        std::array<std::array<double, 2>, OrbitSegments + 1> t{};
        for (int i = 0; i <= OrbitSegments; ++i) {
            const double a = DegToRad(OrbitStep * i);
            t[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    return turn;
}

// The vertex offsets of an orbit, ProjectPoint of OrbitPointAt for each vertex angle.
void ProjectOrbit(const TView& view, const TPlanet& body,
                  std::array<TOffset, OrbitSegments + 1>& out) {
    const TOrbitTilt tilt = OrbitTiltOf(body.Inclination, body.Perihelion);
    for (size_t i = 0; i <= OrbitSegments; ++i) {
        const auto& [cosA, sinA] = Turn()[i];
        out[i] =
            ProjectPoint(view, OrbitPointAt(body.OrbitCentre, body.Distance, cosA, sinA, tilt));
    }
}

// A moon's ring moves with its planet, so its vertices are projected at every frame. A vertex
// is the centre plus a whole offset that depends on the ring alone, and the view is linear (its
// last column is 0, 0, 0, 1): the projected vertex is the projected centre plus the projected
// offset, which is kept per ring and view. The two sums differ from ProjectPoint's by rounding
// errors far below a pixel; only where a sum lies that close to a half pixel, where the rounding
// could go the other way, is the vertex projected in full.
struct TRingShape {
    int32_t Distance = 0;
    double Inclination = 0.0;
    double Perihelion = 0.0;
    std::array<TPoint3, OrbitSegments + 1> Offset{};
    std::array<std::array<double, 2>, OrbitSegments + 1> Projected{};
    int64_t Reach = 0;  // the largest |coordinate| of an offset
};

struct TRingCache {
    TMatrix4 Matrix{};
    std::array<TRingShape, 16> Rings{};
    size_t Count = 0;
};

const TRingShape* RingShapeOf(const TView& view, const TPlanet& body) {
    static TRingCache cache;
    const TMatrix4& m = view.ViewMatrix;
    if (m[0][3] != 0.0 || m[1][3] != 0.0 || m[2][3] != 0.0 || m[3][3] != 1.0) return nullptr;
    // Bitwise, so that a NaN in the matrix never matches and never sticks.
    if (std::memcmp(&cache.Matrix, &m, sizeof cache.Matrix) != 0) {
        cache.Matrix = m;
        cache.Count = 0;
    }
    for (size_t k = 0; k < cache.Count; ++k) {
        const TRingShape& r = cache.Rings[k];
        if (r.Distance == body.Distance &&
            std::memcmp(&r.Inclination, &body.Inclination, sizeof(double)) == 0 &&
            std::memcmp(&r.Perihelion, &body.Perihelion, sizeof(double)) == 0) {
            return &r;
        }
    }
    if (cache.Count == cache.Rings.size()) return nullptr;
    TRingShape& r = cache.Rings[cache.Count++];
    r.Distance = body.Distance;
    r.Inclination = body.Inclination;
    r.Perihelion = body.Perihelion;
    r.Reach = 0;
    const TOrbitTilt tilt = OrbitTiltOf(body.Inclination, body.Perihelion);
    for (size_t i = 0; i <= OrbitSegments; ++i) {
        const auto& [cosA, sinA] = Turn()[i];
        const TPoint3 o = OrbitPointAt({}, body.Distance, cosA, sinA, tilt);
        r.Offset[i] = o;
        r.Reach = std::max({r.Reach, AbsSaturated(o.x), AbsSaturated(o.y), AbsSaturated(o.z)});
        for (size_t j = 0; j < 2; ++j) {
            r.Projected[i][j] = static_cast<double>(o.x) * m[0][j] +
                                static_cast<double>(o.y) * m[1][j] +
                                static_cast<double>(o.z) * m[2][j];
        }
    }
    return &r;
}

// False where the ring cannot be projected from its shape (a vertex would saturate, or the
// view is not finite); `out` is then unchanged.
bool ProjectRing(const TView& view, const TPlanet& body,
                 std::array<TOffset, OrbitSegments + 1>& out) {
    const TRingShape* ring = RingShapeOf(view, body);
    if (ring == nullptr) return false;
    const TPoint3 c = body.OrbitCentre;
    // Every vertex stays within 32 bits, so OrbitPointAt saturates none.
    constexpr int64_t Limit = int64_t{1} << 31;
    if (std::max({AbsSaturated(c.x), AbsSaturated(c.y), AbsSaturated(c.z)}) + ring->Reach >=
        Limit) {
        return false;
    }
    const TMatrix4& m = view.ViewMatrix;
    std::array<double, 2> centre{};
    std::array<double, 2> tolerance{};
    for (size_t j = 0; j < 2; ++j) {
        centre[j] = static_cast<double>(c.x) * m[0][j] + static_cast<double>(c.y) * m[1][j] +
                    static_cast<double>(c.z) * m[2][j] + m[3][j];
        // Both ways of summing err by a few units in the last place of the terms' magnitudes.
        const double reach = static_cast<double>(ring->Reach);
        const double terms = (std::abs(c.x) + reach) * std::abs(m[0][j]) +
                             (std::abs(c.y) + reach) * std::abs(m[1][j]) +
                             (std::abs(c.z) + reach) * std::abs(m[2][j]) + std::abs(m[3][j]);
        tolerance[j] = terms * 1e-14;
        if (!std::isfinite(centre[j]) || !std::isfinite(tolerance[j])) return false;
    }
    for (size_t i = 0; i <= OrbitSegments; ++i) {
        const double x = centre[0] + ring->Projected[i][0];
        const double y = centre[1] + ring->Projected[i][1];
        if (std::abs(x - std::floor(x) - 0.5) <= tolerance[0] ||
            std::abs(y - std::floor(y) - 0.5) <= tolerance[1]) {
            const TPoint3 o = ring->Offset[i];
            out[i] = ProjectPoint(view, {c.x + o.x, c.y + o.y, c.z + o.z});
        } else {
            out[i] = {RoundToInt64(x), RoundToInt64(y)};
        }
    }
    return true;
}

}  // namespace

void DrawOrbit(TCanvas& canvas, const TState& s, const TPlanet& body) {
    if (!s.ShowOrbits) return;
    canvas.SetPenColor(clOrbit);
    const int64_t x0 = AddSaturated(s.View.OriginX, body.Projected.CentreX);
    const int64_t y0 = AddSaturated(s.View.OriginY, body.Projected.CentreY);
    const std::array<TOffset, OrbitSegments + 1>* vertex = nullptr;
    std::array<TOffset, OrbitSegments + 1> own;
    if (body.OrbitCentre == TPoint3{}) {
        static TOrbitCache cache;
        // Bitwise, so that a NaN in the matrix never matches and never sticks.
        if (std::memcmp(&cache.Matrix, &s.View.ViewMatrix, sizeof cache.Matrix) != 0) {
            cache.Matrix = s.View.ViewMatrix;
            cache.Count = 0;
        }
        for (size_t k = 0; k < cache.Count && vertex == nullptr; ++k) {
            const TOrbitOffsets& o = cache.Orbits[k];
            if (o.Distance == body.Distance &&
                std::memcmp(&o.Inclination, &body.Inclination, sizeof(double)) == 0 &&
                std::memcmp(&o.Perihelion, &body.Perihelion, sizeof(double)) == 0) {
                vertex = &o.Vertex;
            }
        }
        if (vertex == nullptr && cache.Count < cache.Orbits.size()) {
            TOrbitOffsets& o = cache.Orbits[cache.Count++];
            o.Distance = body.Distance;
            o.Inclination = body.Inclination;
            o.Perihelion = body.Perihelion;
            ProjectOrbit(s.View, body, o.Vertex);
            vertex = &o.Vertex;
        }
    } else if (ProjectRing(s.View, body, own)) {
        vertex = &own;
    }
    if (vertex == nullptr) {
        ProjectOrbit(s.View, body, own);
        vertex = &own;
    }
    // Each vertex ends one segment and starts the next: its pixel is reckoned once.
    std::array<TScreenPoint, OrbitSegments + 1> at;
    for (size_t i = 0; i <= OrbitSegments; ++i) {
        at[i] = {AddSaturated(x0, (*vertex)[i].dx), AddSaturated(y0, (*vertex)[i].dy)};
    }
    for (size_t i = 1; i <= OrbitSegments; ++i) {
        canvas.MoveTo(at[i - 1].x, at[i - 1].y);
        canvas.LineTo(at[i].x, at[i].y);
    }
}

void DrawHalfDisc(TCanvas& canvas, const TState& s, const TPlanet& body, bool lower) {
    canvas.SetPenColor(body.Color);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(body.Color);
    const TScreenPoint c = ScreenPointOf(s, body);
    const int64_t r = body.Projected.Radius;
    const int64_t left = SubSaturated(c.x, r);
    const int64_t right = AddSaturated(c.x, r);
    // The lower half runs from the left end of the middle line to the right one.
    canvas.Pie(left, SubSaturated(c.y, r), right, AddSaturated(c.y, r), lower ? left : right, c.y,
               lower ? right : left, c.y);
}

void DrawMoon(TCanvas& canvas, const TState& s, const TMoon& moon) {
    DrawOrbit(canvas, s, moon);
    canvas.SetPenColor(moon.Color);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.SetBrushColor(moon.Color);
    const TScreenPoint c = ScreenPointOf(s, moon);
    const int64_t r = moon.Projected.Radius;
    canvas.Ellipse(SubSaturated(c.x, r), SubSaturated(c.y, r), AddSaturated(c.x, r),
                   AddSaturated(c.y, r));
}

void DrawMoonsOf(TCanvas& canvas, const TState& s, int32_t p, const TMoonTable& moons) {
    for (const TMoon& m : moons) {
        if (m.Parent == p) DrawMoon(canvas, s, m);
    }
}

void PaintScene(TCanvas& canvas, TState& s, const TPlanetTable& planets, const TMoonTable& moons) {
    SortDrawOrder(s);

    // The whole surface, and at least the screen, is cleared.
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clBlack);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.Rectangle(0, 0, std::max(canvas.ScreenWidth(), s.SurfaceWidth),
                     std::max(canvas.ScreenHeight(), s.SurfaceHeight));

    const bool lowerFirst = s.View.ProjLength >= 0;
    DrawHalfDisc(canvas, s, planets[0], lowerFirst);
    for (size_t i = 1; i < PlanetCount; ++i) {
        const int32_t p = s.DrawOrder[i];
        const TPlanet& planet = planets[static_cast<size_t>(p)];
        DrawOrbit(canvas, s, planet);
        DrawHalfDisc(canvas, s, planet, lowerFirst);
        DrawMoonsOf(canvas, s, p, moons);
        DrawHalfDisc(canvas, s, planet, !lowerFirst);
    }
    DrawHalfDisc(canvas, s, planets[0], !lowerFirst);

    if (s.ShowLabels) PaintLabels(canvas, s);
}
