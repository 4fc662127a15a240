#pragma once

#include <array>
#include <cstdint>
#include <random>
#include <string_view>

#include "catalogue.h"
#include "color.h"
#include "trans3d.h"
#include "view.h"

struct TState;

// Screen data of a body: pixel offsets from the world origin's pixel. Within the 32-bit range
// these are the plain rounded values; they are 64-bit so that a zoom far in still places a
// moon at its exact offset from its planet instead of clamping both to one value.
struct TProjected {
    int64_t CentreX = 0;  // the body's orbit centre point (always the Sun's position)
    int64_t CentreY = 0;
    int64_t X = 0;  // the body itself
    int64_t Y = 0;
    int64_t Radius = 0;  // radius of its disc
    friend bool operator==(const TProjected&, const TProjected&) = default;
};

// The Sun or a planet. Name..Color are constants of the table; the rest is the motion.
//
// Units: Distance and Size are world units. Distances of the Sun and the planets are
// kilometres x 0.02; the Moon's are kilometres; the other moons' kilometres x 3.85. Size is
// 18 x the radius in kilometres. Speed is degrees per day (a tenth of the real rate for the
// moons other than the Moon). Angles are degrees.
struct TPlanet {
    // The Czech name, which identifies the body (CentreName holds it), and the name as the
    // catalogue translates it for the user.
    std::string_view Name;
    TText NameText;
    int32_t Distance = 0;
    double Speed = 0.0;
    int32_t Size = 0;
    double Inclination = 0.0;
    double Perihelion = 0.0;
    TColor Color = clBlack;
    double Angle = 0.0;  // in [0, 360] after every step
    TPoint3 Position;
    TPoint3 OrbitCentre;
    TProjected Projected;
};

struct TMoon : TPlanet {
    int32_t Parent = 0;  // index of its planet in the planet table
};

constexpr int PlanetCount = 10;
constexpr int MoonCount = 15;
using TPlanetTable = std::array<TPlanet, PlanetCount>;
using TMoonTable = std::array<TMoon, MoonCount>;

// The constant part of both tables, in index order. Index 0 of the planets is the Sun,
// index 0 of the moons is the Moon, which keeps a scale of its own.
extern const TPlanetTable PlanetConstants;
extern const TMoonTable MoonConstants;

// x brought into [0, 360]: 360 stays 360, 0 stays 0, negative multiples of 360 become 0.
double NormalizeAngle(double x);
// The world point at Angle on a circular orbit of radius Distance around Centre, lifted by
// the tangent of Inclination along the direction Perihelion.
TPoint3 OrbitPoint(TPoint3 Centre, int32_t Distance, double Angle, double Inclination,
                   double Perihelion);
// OrbitPoint in two steps, for many points of one orbit: the orbit's own trigonometry once,
// then each point from the cosine and sine of its angle. The results are the same bits.
struct TOrbitTilt {
    double CosPerihelion = 1.0;
    double SinPerihelion = 0.0;
    double TanInclination = 0.0;
};
TOrbitTilt OrbitTiltOf(double Inclination, double Perihelion);
TPoint3 OrbitPointAt(TPoint3 Centre, int32_t Distance, double CosAngle, double SinAngle,
                     const TOrbitTilt& tilt);
TProjected ProjectBody(const TView& view, TPoint3 Position, TPoint3 Centre, int32_t Size);

// Advance by Dt days, project, and keep the planet in the middle if it is followed.
void StepPlanet(TState& s, TPlanet& Planet, double Dt);
// Advance by Dt days around the parent's current position and project.
void StepMoon(TState& s, TMoon& Moon, double Dt);
// Every planet, then every moon, in index order.
void StepBodies(TState& s, TPlanetTable& PlanetTable, TMoonTable& MoonTable, double Dt);

// A whole start angle, 0 to 360 inclusive, uniformly drawn.
double RandomStartAngle(std::mt19937& random);
// The initial tables. Each draws one start angle per body in index order; InitMoons places
// the moons around the planets already stored in s.Planets.
TPlanetTable InitPlanets(TState& s, std::mt19937& random);
TMoonTable InitMoons(TState& s, std::mt19937& random);
