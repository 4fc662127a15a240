/*
 * Holds the constants of the planets and moons and moves the bodies along their orbits. A step
 * advances a body's angle, turns it into a point in space and projects that through the view.
 * Planets are stepped before moons, because a moon circles the position its parent has just
 * reached, read from the state's planets. Stepping the planet chosen as centre also moves the
 * view's origin.
 */
#include "bodies.h"

#include <cmath>

#include "catalogue.h"
#include "state.h"

namespace {

// The angle and orbit centre are not set here but by InitPlanets and the steps. Name is the Czech
// text, which StepPlanet compares with the state's centre name; NameText keeps the translatable
// one.
TPlanet Planet(TText name, int32_t distance, double speed, int32_t size, double inclination,
               double perihelion, TColor color) {
    TPlanet p;
    p.Name = Tr(TLanguage::Czech, name);
    p.NameText = name;
    p.Distance = distance;
    p.Speed = speed;
    p.Size = size;
    p.Inclination = inclination;
    p.Perihelion = perihelion;
    p.Color = color;
    return p;
}

TMoon Moon(TText name, int32_t parent, int32_t distance, double speed, int32_t size,
           double inclination, double perihelion, TColor color) {
    TMoon m;
    // Assigns only the TPlanet part of the moon; Parent is the moon's own and follows.
    static_cast<TPlanet&>(m) = Planet(name, distance, speed, size, inclination, perihelion, color);
    m.Parent = parent;
    return m;
}

// Past this many turns the loops of NormalizeAngle would take too long (or forever for an
// infinite angle); the remainder is then taken exactly first.
constexpr double LongAngle = 360.0 * 64.0;

}  // namespace

// clang-format off
const TPlanetTable PlanetConstants = {
    Planet(N_("Slunce"),           0, 0,                    696265,  0,       0,        clYellow),
    Planet(N_("Merkur"),     1158187, 4.092282679541443,     43902,  7.0045,  77.2278,  clOlive),
    Planet(N_("Venuše"),     2164173, 1.6020973055827383,   108936,  3.3945,  131.3652, clMaroon),
    Planet(N_("Země"),       2991957, 0.9856262833675564,   114804,  0,       102.6888, clBlue),
    Planet(N_("Mars"),       4558816, 0.5240212257854295,    61146,  1.8498,  335.7897, clRed),
    Planet(N_("Jupiter"),   15565868, 0.08308945985430703, 1285164,  1.3052,  15.4388,  clPurple),
    Planet(N_("Saturn"),    28603771, 0.03345901459337507, 1080000,  2.4846,  92.864,   clNavy),
    Planet(N_("Uran"),      57701065, 0.011731813832976997, 457200,  0.7742,  176.4413, clGreen),
    Planet(N_("Neptun"),    90552548, 0.005874027540132147, 437400,  1.7703,  359.3368, clAqua),
    Planet(N_("Pluto"),    118542459, 0.003967417340434281,  27000, 17.1318,  224.4219, clTeal),
};

// The second value is the parent's index in PlanetConstants (3 is Země, 5 Jupiter), so reordering
// the planets means renumbering here.
const TMoonTable MoonConstants = {
    Moon(N_("Měsíc"),    3,  384317, 13.176195007686113, 31284,   5.16,  318.15,  clSilver),
    Moon(N_("Io"),       5, 1624184, 20.35048049745619,  32760,   0.036,  83.898, clGray),
    Moon(N_("Europa"),   5, 2583720, 10.137989298789073, 28170,   0.469,  88.684, clGray),
    Moon(N_("Ganymed"),  5, 4121511, 5.032149846239866,  47520,   0.17,  203.214, clGray),
    Moon(N_("Kallisto"), 5, 7248929, 2.1571094733057703, 43560,   0.187,  57.714, clGray),
    Moon(N_("Tethys"),   6, 1134625, 19.09814323607427,   9450,   0.168, 149.166, clGray),
    Moon(N_("Dione"),    6, 1453126, 13.172338090010976, 10080,   0.002, 173.999, clGray),
    Moon(N_("Rhea"),     6, 2027350, 7.980492130348038,  13770,   0.327, 205.869, clGray),
    Moon(N_("Titan"),    6, 4703222, 2.262727844123193,  46080,   1.634, 172.749, clGray),
    Moon(N_("Ariel"),    7,  738370, 14.285714285714286, 11970,   0.041, 115.349, clGray),
    Moon(N_("Charon"),   9,   74874, 5.6364490371066225, 10800,  99.089, 209.793, clGray),
    Moon(N_("Umbriel"),  7, 1028650, 8.687258687258687,   9990,   0.128,  84.709, clGray),
    Moon(N_("Titania"),  7, 1687539, 4.135079255685734,  14400,   0.079, 284.4,   clGray),
    Moon(N_("Oberon"),   7, 2257155, 2.673995394785709,  14400,   0.068, 104.4,   clGray),
    Moon(N_("Triton"),   8, 1361550, 6.1255742725880555, 36000, 156.834, 344.046, clGray),
};
// clang-format on

double NormalizeAngle(double x) {
    // A NaN or infinite angle becomes 0, which also keeps the loops below finite.
    if (!std::isfinite(x)) return 0.0;
    // The remainder keeps its sign and the loops finish the work: 23041 becomes 1, and -30 becomes
    // 330. The result lies in 0 to 360 with both ends possible, as exactly 360 is left alone.
    if (std::fabs(x) > LongAngle) x = std::fmod(x, 360.0);
    while (!(x >= 0.0)) x += 360.0;
    while (x > 360.0) x -= 360.0;
    return x;
}

// The part of an orbit that does not depend on the angle, split off so that many points of one
// orbit can share it.
TOrbitTilt OrbitTiltOf(double Inclination, double Perihelion) {
    const double w = DegToRad(Perihelion);
    return {std::cos(w), std::sin(w), std::tan(DegToRad(Inclination))};
}

// The tilt only lifts the orbit: x and y stay on the circle and z grows with the distance along
// the perihelion direction, being 0 at right angles to it. With Distance 1000, angle and
// perihelion 0 and inclination 45, the offset is (1000, 0, 1000).
TPoint3 OrbitPointAt(TPoint3 Centre, int32_t Distance, double CosAngle, double SinAngle,
                     const TOrbitTilt& tilt) {
    const int32_t ox = RoundToInt32(CosAngle * Distance);
    const int32_t oy = RoundToInt32(SinAngle * Distance);
    // Uses the rounded x and y, so z belongs to the very point returned.
    const double along = tilt.CosPerihelion * ox + tilt.SinPerihelion * oy;
    const int32_t oz = RoundToInt32(tilt.TanInclination * along);
    // Added in 64 bits and then held at the 32-bit limits, so a far centre cannot wrap round:
    // 2000000000 + 1000000000 gives 2147483647.
    return {SaturateToInt32(int64_t{ox} + Centre.x), SaturateToInt32(int64_t{oy} + Centre.y),
            SaturateToInt32(int64_t{oz} + Centre.z)};
}

// Takes its angles in degrees. For several points of one orbit, OrbitTiltOf and OrbitPointAt save
// repeating the tilt's trigonometry.
TPoint3 OrbitPoint(TPoint3 Centre, int32_t Distance, double Angle, double Inclination,
                   double Perihelion) {
    const double a = DegToRad(Angle);
    return OrbitPointAt(Centre, Distance, std::cos(a), std::sin(a),
                        OrbitTiltOf(Inclination, Perihelion));
}

TProjected ProjectBody(const TView& view, TPoint3 Position, TPoint3 Centre, int32_t Size) {
    TProjected t;
    const TOffset body = ProjectPoint(view, Position);
    const TOffset centre = ProjectPoint(view, Centre);
    t.X = body.dx;
    t.Y = body.dy;
    t.CentreX = centre.dx;
    t.CentreY = centre.dy;
    t.Radius = RoundToInt64(Size * view.ProjScale);
    return t;
}

// Speed is in degrees per unit of Dt; a Dt of 0 keeps an angle already in range and just
// recomputes the position and projection.
void StepPlanet(TState& s, TPlanet& Planet, double Dt) {
    Planet.Angle = NormalizeAngle(Planet.Angle + Dt * Planet.Speed);
    Planet.Position = OrbitPoint(Planet.OrbitCentre, Planet.Distance, Planet.Angle,
                                 Planet.Inclination, Planet.Perihelion);
    Planet.Projected = ProjectBody(s.View, Planet.Position, Planet.OrbitCentre, Planet.Size);
    // Needs the projection made just above. The origin is set so that origin plus offset is the
    // middle of the surface: 800 wide with X at 150 gives 250. Bodies projected earlier in the
    // same pass are not projected again.
    if (Planet.Name == s.CentreName) {
        s.View.OriginX = SubSaturated(s.SurfaceWidth / 2, Planet.Projected.X);
        s.View.OriginY = SubSaturated(s.SurfaceHeight / 2, Planet.Projected.Y);
    }
}

void StepMoon(TState& s, TMoon& Moon, double Dt) {
    // Read from the state, so s.Planets must already hold this step's positions.
    const TPlanet& parent = s.Planets[static_cast<size_t>(Moon.Parent)];
    Moon.Angle = NormalizeAngle(Moon.Angle + Dt * Moon.Speed);
    Moon.OrbitCentre = parent.Position;
    Moon.Position = OrbitPoint(Moon.OrbitCentre, Moon.Distance, Moon.Angle, Moon.Inclination,
                               Moon.Perihelion);
    // The centre point of a moon is its parent's orbit centre, not the parent itself.
    Moon.Projected = ProjectBody(s.View, Moon.Position, parent.OrbitCentre, Moon.Size);
}

// The order matters: moons stepped first would circle where their parents were before. They follow
// s.Planets, so the planets stepped here need to be that table.
void StepBodies(TState& s, TPlanetTable& PlanetTable, TMoonTable& MoonTable, double Dt) {
    for (TPlanet& p : PlanetTable) StepPlanet(s, p, Dt);
    for (TMoon& m : MoonTable) StepMoon(s, m, Dt);
}

double RandomStartAngle(std::mt19937& random) {
    // The standard distributions map the generator's output differently in each standard
    // library, so the same seed would start the bodies elsewhere on another build. The 32-bit
    // outputs are mapped here instead: those below the largest multiple of 361 are taken
    // modulo 361, the few above it are drawn again, so every angle is equally likely.
    constexpr uint64_t Range = 361;
    // 4294967296 leaves 120 over when divided by 361, so the top 120 outputs are redrawn.
    constexpr uint64_t Limit = (uint64_t{1} << 32) / Range * Range;
    // Limit counts on outputs that cover the full 32 bits.
    static_assert(std::mt19937::min() == 0 && std::mt19937::max() == 0xFFFFFFFFu);
    uint64_t draw = random();
    while (draw >= Limit) draw = random();
    // A whole number of degrees from 0 to 360: a draw of 1000 gives 278.
    return static_cast<double>(draw % Range);
}

// Returns the table without storing it in the state. One number or more is drawn per body in table
// order, so the table's order decides which angle a seed gives to whom.
TPlanetTable InitPlanets(TState& s, std::mt19937& random) {
    TPlanetTable table = PlanetConstants;
    for (TPlanet& p : table) {
        p.Angle = RandomStartAngle(random);
        p.OrbitCentre = s.SunPosition;
        // A zero step places the planet at its start angle; the angle and orbit centre must be set
        // before it.
        StepPlanet(s, p, 0.0);
    }
    return table;
}

// Call it once s.Planets holds the placed planets, since each moon is put around its parent's
// position there. Sharing the generator with InitPlanets makes the order of the two calls part of
// what a seed yields.
TMoonTable InitMoons(TState& s, std::mt19937& random) {
    TMoonTable table = MoonConstants;
    for (TMoon& m : table) {
        m.Angle = RandomStartAngle(random);
        StepMoon(s, m, 0.0);
    }
    return table;
}
