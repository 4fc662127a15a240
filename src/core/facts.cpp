#include "facts.h"

#include <string>
#include <string_view>

#include "bodies.h"
#include "catalogue.h"
#include "format.h"
#include "info.h"
#include "lookup.h"
#include "state.h"

namespace {

// Planets store distances in kilometres x 0.02, the Moon in kilometres, other moons in
// kilometres x 3.85; the other moons store a tenth of their rate.
constexpr double PlanetDistanceScale = 0.02;
constexpr double MoonDistanceScale = 3.85;
constexpr double MoonPeriodScale = 0.1;

std::string Fixed(const TState& s, double value, int decimals) {
    return FloatToStrF(value, decimals, s.DecimalSeparator);
}

int32_t DiameterKm(int32_t size) { return static_cast<int32_t>(int64_t{size} * 2 / 18); }

// The Sun's drawing size is no ninth of its radius, as the other bodies' are: its diameter is
// twice the nominal solar radius of 695 700 km (IAU 2015 Resolution B3, "On recommended
// nominal conversion constants for selected solar and planetary properties").
constexpr int64_t SunDiameterKm = 2 * 695700;

// The six lines of a body's facts, each ending with a line break.
std::string Facts(const TState& s, TText name, bool ofMoon, int64_t distanceKm, int64_t diameterKm,
                  const std::string& period, const TPlanet& body) {
    const TLanguage l = s.Language;
    std::string text(Tr(l, name));
    text.push_back(InfoLineBreak);
    const std::string distance = IntToStr(distanceKm);
    if (ofMoon) {
        AppendTr(text, l, "Vzdálenost od planety: %1 km", {distance});
    } else {
        AppendTr(text, l, "Vzdálenost od Slunce: %1 km", {distance});
    }
    text.push_back(InfoLineBreak);
    AppendTr(text, l, "Průměr: %1 km", {IntToStr(diameterKm)});
    text.push_back(InfoLineBreak);
    if (period.empty()) {
        AppendTr(text, l, "Doba oběhu: —");
    } else {
        AppendTr(text, l, "Doba oběhu: %1 dní", {period});
    }
    text.push_back(InfoLineBreak);
    AppendTr(text, l, "Sklon trajektorie: %1°", {Fixed(s, body.Inclination, 2)});
    text.push_back(InfoLineBreak);
    AppendTr(text, l, "Poloha perhélia: %1°", {Fixed(s, body.Perihelion, 2)});
    text.push_back(InfoLineBreak);
    return text;
}

// A period of `days` days, or nothing for a body that does not move.
std::string Period(const TState& s, double speed, double scale) {
    if (speed == 0.0) return {};
    return Fixed(s, 360.0 / speed * scale, 2);
}

}  // namespace

void ShowPlanetFacts(TState& s, TTime now) {
    const int32_t i = FollowedPlanet(s);
    if (i < 0) return;
    const TPlanet& p = s.Planets[static_cast<size_t>(i)];
    const int64_t diameter = i == 0 ? SunDiameterKm : DiameterKm(p.Size);
    SetInfo(s.Info,
            Facts(s, p.NameText, false, RoundToInt64(p.Distance / PlanetDistanceScale), diameter,
                  Period(s, p.Speed, 1.0), p),
            now);
}

void ShowMoonFacts(TState& s, int32_t n, TTime now) {
    if (FollowedPlanet(s) < 0) return;
    const int32_t k = FindMoon(s, s.CentreName, n);
    if (k < 0) return;
    const TMoon& m = s.Moons[static_cast<size_t>(k)];
    const bool ownScale = k == 0;  // the Moon keeps kilometres and its real rate
    const int64_t distance =
        ownScale ? int64_t{m.Distance} : RoundToInt64(m.Distance / MoonDistanceScale);
    const std::string period = Period(s, m.Speed, ownScale ? 1.0 : MoonPeriodScale);
    SetInfo(s.Info, Facts(s, m.NameText, true, distance, DiameterKm(m.Size), period, m), now);
}
