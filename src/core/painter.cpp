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

void DrawOrbit(TCanvas& canvas, const TState& s, const TPlanet& body) {
    if (!s.ShowOrbits) return;
    canvas.SetPenColor(clOrbit);
    const int64_t x0 = AddSaturated(s.View.OriginX, body.Projected.CentreX);
    const int64_t y0 = AddSaturated(s.View.OriginY, body.Projected.CentreY);
    // Every orbit has its vertices at the same angles: their cosines and sines are computed
    // once for the program, the orbit's tilt once per orbit.
    static const auto Turn = [] {
        std::array<std::array<double, 2>, OrbitSegments + 1> t{};
        for (int i = 0; i <= OrbitSegments; ++i) {
            const double a = DegToRad(OrbitStep * i);
            t[static_cast<size_t>(i)] = {std::cos(a), std::sin(a)};
        }
        return t;
    }();
    auto offsets = [&](std::array<TOffset, OrbitSegments + 1>& out) {
        const TOrbitTilt tilt = OrbitTiltOf(body.Inclination, body.Perihelion);
        for (size_t i = 0; i <= OrbitSegments; ++i) {
            const auto& [cosA, sinA] = Turn[i];
            out[i] = ProjectPoint(
                s.View, OrbitPointAt(body.OrbitCentre, body.Distance, cosA, sinA, tilt));
        }
    };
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
            offsets(o.Vertex);
            vertex = &o.Vertex;
        }
    }
    if (vertex == nullptr) {
        offsets(own);
        vertex = &own;
    }
    // Each vertex ends one segment and starts the next.
    for (size_t i = 1; i <= OrbitSegments; ++i) {
        canvas.MoveTo(AddSaturated(x0, (*vertex)[i - 1].dx), AddSaturated(y0, (*vertex)[i - 1].dy));
        canvas.LineTo(AddSaturated(x0, (*vertex)[i].dx), AddSaturated(y0, (*vertex)[i].dy));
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
