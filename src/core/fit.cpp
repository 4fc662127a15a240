#include "fit.h"

#include <algorithm>
#include <cmath>

#include "bodies.h"
#include "lookup.h"
#include "mouse.h"
#include "state.h"
#include "view.h"

namespace {

// A planet without moons is shown with its disc this many times smaller than the half height.
constexpr double CloseUp = 6.0;
// Points taken along each orbit to find how far its picture reaches.
constexpr int OrbitSamples = 360;

// How far, in pixels at a scale of 1, the picture of things around one centre reaches from the
// centre's picture, horizontally and vertically.
struct TReach {
    double x = 0.0;
    double y = 0.0;
    void Add(const TMatrix4& unit, TPoint3 offset) {
        TVector4 v;
        VectorFromInts(v, offset.x, offset.y, offset.z);
        TransformVector(v, unit);
        x = std::max(x, std::fabs(v[0]));
        y = std::max(y, std::fabs(v[1]));
    }
    void AddOrbit(const TMatrix4& unit, const TPlanet& body) {
        const TOrbitTilt tilt = OrbitTiltOf(body.Inclination, body.Perihelion);
        for (int i = 0; i < OrbitSamples; ++i) {
            const double a = DegToRad(360.0 * i / OrbitSamples);
            Add(unit, OrbitPointAt(TPoint3{}, body.Distance, std::cos(a), std::sin(a), tilt));
        }
    }
    void AddDisc(double radius) {
        x = std::max(x, radius);
        y = std::max(y, radius);
    }
};

}  // namespace

double FitScale(const TState& s) {
    const double halfWidth = static_cast<double>(int64_t{s.SurfaceWidth} / 2 - FitMarginX);
    const double halfHeight = static_cast<double>(int64_t{s.SurfaceHeight} / 2 - FitMarginY);
    if (halfWidth < 1.0 || halfHeight < 1.0) return s.View.ProjScale;

    TMatrix4 unit;
    BuildViewMatrix(unit, 1.0, s.View.ProjLength, s.View.ProjAngle);
    TReach reach;
    const int32_t p = FollowedPlanet(s);
    if (p > 0) {
        const TPlanet& planet = s.Planets[static_cast<size_t>(p)];
        reach.AddDisc(planet.Size);
        bool hasMoons = false;
        for (const TMoon& m : s.Moons) {
            if (m.Parent != p) continue;
            hasMoons = true;
            reach.AddOrbit(unit, m);
        }
        if (!hasMoons) reach.AddDisc(planet.Size * CloseUp);
    } else {
        reach.AddDisc(s.Planets[0].Size);
        for (size_t i = 1; i < PlanetCount; ++i) reach.AddOrbit(unit, s.Planets[i]);
    }
    const double scale = std::min(halfWidth / reach.x, halfHeight / reach.y);
    if (!std::isfinite(scale) || scale <= 0.0) return s.View.ProjScale;
    return s.View.ProjScale < 0.0 ? -scale : scale;
}

void FitView(TState& s, TTime now) {
    s.View.ProjScale = FitScale(s);
    RebuildViewMatrix(s.View);
    if (FollowedPlanet(s) < 0) {
        s.View.OriginX = s.SurfaceWidth / 2;
        s.View.OriginY = s.SurfaceHeight / 2;
    }
    PostScale(s, now);
}
