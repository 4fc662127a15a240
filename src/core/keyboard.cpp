#include "keyboard.h"

#include <cmath>
#include <limits>
#include <string>

#include "datemode.h"
#include "fit.h"
#include "format.h"
#include "mouse.h"
#include "state.h"

namespace {

struct TFollowKey {
    char32_t key;
    std::string_view name;
};

constexpr TFollowKey FollowKeys[] = {
    {U's', "Slunce"}, {U'e', "Merkur"},  {U'v', "Venuše"}, {U'z', "Země"},   {U'm', "Mars"},
    {U'j', "Jupiter"}, {U'a', "Saturn"}, {U'u', "Uran"},   {U'n', "Neptun"}, {U'p', "Pluto"},
};

// Centre names shorter than this are "none" or the free centre.
constexpr size_t MinFollowedName = 3;

// Planets store distances in kilometres x 0.02, the Moon in kilometres, other moons in
// kilometres x 3.85; the other moons store a tenth of their rate.
constexpr double PlanetDistanceScale = 0.02;
constexpr double MoonDistanceScale = 3.85;
constexpr double MoonPeriodScale = 0.1;

std::string Fixed(const TState& s, double value, int decimals) {
    return FloatToStrF(value, decimals, s.DecimalSeparator);
}

int32_t DiameterKm(int32_t size) { return static_cast<int32_t>(int64_t{size} * 2 / 18); }

// The six lines of a body's facts, each ending with a line break.
std::string Facts(const TState& s, std::string_view name, std::string_view distanceLabel,
                  int64_t distanceKm, const std::string& period, const TPlanet& body) {
    std::string text;
    text.append(name).push_back(InfoLineBreak);
    text.append(distanceLabel).append(IntToStr(distanceKm)).append(" km").push_back(InfoLineBreak);
    text.append("Průměr: ").append(IntToStr(DiameterKm(body.Size))).append(" km");
    text.push_back(InfoLineBreak);
    text.append("Doba oběhu: ").append(period).push_back(InfoLineBreak);
    text.append("Sklon trajektorie: ").append(Fixed(s, body.Inclination, 2)).append("°");
    text.push_back(InfoLineBreak);
    text.append("Poloha perhélia: ").append(Fixed(s, body.Perihelion, 2)).append("°");
    text.push_back(InfoLineBreak);
    return text;
}

// A period of `days` days, or a dash for a body that does not move.
std::string Period(const TState& s, double speed, double scale) {
    if (speed == 0.0) return "—";
    return Fixed(s, 360.0 / speed * scale, 2) + " dní";
}

void ShowPlanetFacts(TState& s, TTime now) {
    if (s.CentreName.size() < MinFollowedName) return;
    const int32_t i = FindPlanet(s, s.CentreName);
    if (i < 0) return;
    const TPlanet& p = s.Planets[static_cast<size_t>(i)];
    SetInfo(s.Info,
            Facts(s, s.CentreName, "Vzdálenost od Slunce: ",
                  RoundToInt64(p.Distance / PlanetDistanceScale), Period(s, p.Speed, 1.0), p),
            now);
}

void ShowMoonFacts(TState& s, int32_t n, TTime now) {
    if (s.CentreName.size() < MinFollowedName) return;
    const int32_t k = FindMoon(s, s.CentreName, n);
    if (k < 0) return;
    const TMoon& m = s.Moons[static_cast<size_t>(k)];
    const bool ownScale = k == 0;  // the Moon keeps kilometres and its real rate
    const int64_t distance =
        ownScale ? int64_t{m.Distance} : RoundToInt64(m.Distance / MoonDistanceScale);
    const std::string period = Period(s, m.Speed, ownScale ? 1.0 : MoonPeriodScale);
    SetInfo(s.Info, Facts(s, m.Name, "Vzdálenost od planety: ", distance, period, m), now);
}

void Reset(TState& s, TTime now) {
    s.DaysPerTick = 1.0;
    s.Interval = 50;
    s.View.ProjLength = 0.5;
    s.View.ProjAngle = 90.0;
    s.View.ProjScale = 0.0001;
    s.CentreName = " ";
    s.View.OriginX = s.SurfaceWidth / 2;
    s.View.OriginY = s.SurfaceHeight / 2;
    RebuildViewMatrix(s.View);
    SetInfo(s.Info, "Výchozí pozice", now);
}

void ChangeDaysPerTick(TState& s, double change, TTime now) {
    s.DaysPerTick += change;
    SetInfo(s.Info, "Rychlost pohybu: " + Fixed(s, s.DaysPerTick, 1) + " [dny]", now);
}

void ChangeInterval(TState& s, bool faster, TTime now) {
    if (faster) {
        if (s.Interval > MinInterval) s.Interval -= MinInterval;
    } else if (s.Interval <= std::numeric_limits<uint32_t>::max() - MinInterval) {
        s.Interval += MinInterval;
    }
    SetInfo(s.Info, "Rychlost vykreslování: " + IntToStr(s.Interval) + " ms", now);
}

}  // namespace

const std::string_view HelpText =
    "Orbitrax – klávesy a myš\r"
    "Tělesa do středu: s Slunce, e Merkur, v Venuše, z Země, m Mars,\r"
    "    j Jupiter, a Saturn, u Uran, n Neptun, p Pluto\r"
    "x volný střed · Esc výchozí pohled\r"
    "0 údaje o tělese ve středu · 1–9 údaje o jeho 1. až 9. měsíci\r"
    "+ / - přiblížit / oddálit · f vše v záběru\r"
    "Home / End rychlost pohybu +0,1 / −0,1 dne za snímek\r"
    "Insert / Delete rychlost pohybu +2 / −2 dny za snímek\r"
    "Page Up / Page Down interval vykreslování −5 / +5 ms\r"
    "Mezerník dráhy · l popisky · i stavový řádek · h, ? tato nápověda\r"
    "t skutečné polohy teď / zpět schematický pohyb · d zadat datum (21. 12. 2020 17:14)\r"
    "    bez data jsou polohy a rychlosti těles schematické\r"
    "F1 o programu · F11 celá obrazovka\r"
    "Ctrl+C zkopírovat zprávu · Ctrl+S uložit obrázek do složky Obrázky\r"
    "Myš:\r"
    "    klik na těleso: do středu a jeho údaje (na měsíc: jeho planeta a údaje měsíce)\r"
    "    levé tažení: otáčení a délka průmětu · pravé tažení: posun\r"
    "    prostřední tažení, kolečko: měřítko · dvojklik: pozastavit a spustit pohyb";

char32_t FollowKeyOf(int32_t planet) {
    if (planet < 0 || planet >= PlanetCount) return 0;
    for (const TFollowKey& f : FollowKeys) {
        if (f.name == PlanetConstants[static_cast<size_t>(planet)].Name) return f.key;
    }
    return 0;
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
            if (count == n) return k;
        }
    }
    return -1;
}

void FormKeyPress(TState& s, char32_t Key, TTime now) {
    if (Key == KeyEscape) {
        Reset(s, now);
        return;
    }
    for (const TFollowKey& f : FollowKeys) {
        if (f.key == Key) {
            s.CentreName = f.name;
            SetInfo(s.Info, std::string(f.name) + " do středu", now);
            return;
        }
    }
    switch (Key) {
        case U'x':
            s.CentreName = " ";
            SetInfo(s.Info, "Libovolný střed", now);
            return;
        case U'0':
            ShowPlanetFacts(s, now);
            return;
        case U'h':
        case U'?':
            SetInfo(s.Info, std::string(HelpText), now, HelpLifetime);
            return;
        case U'l':
            s.ShowLabels = !s.ShowLabels;
            SetInfo(s.Info, s.ShowLabels ? "Popisky zapnuty" : "Popisky vypnuty", now);
            return;
        case U'i':
            s.Status.Shown = !s.Status.Shown;
            SetInfo(s.Info, s.Status.Shown ? "Stavový řádek zapnut" : "Stavový řádek vypnut", now);
            return;
        // Like one notch of the wheel, with its bounds and its message.
        case U'+':
            pbPlochaMouseWheel(s, 1.0, now);
            return;
        case U'-':
            pbPlochaMouseWheel(s, -1.0, now);
            return;
        case U'f':
            FitView(s, now);
            return;
        case U't':
            ToggleDateMode(s, now);
            return;
        case U'd':
            OpenDateEntry(s, now);
            return;
        default:
            break;
    }
    if (Key >= U'1' && Key <= U'9') ShowMoonFacts(s, static_cast<int32_t>(Key - U'0'), now);
}

void FormKeyDown(TState& s, uint16_t Key, TTime now) {
    switch (Key) {
        case VK_SPACE:
            s.ShowOrbits = !s.ShowOrbits;
            break;
        case VK_PRIOR:
            ChangeInterval(s, true, now);
            break;
        case VK_NEXT:
            ChangeInterval(s, false, now);
            break;
        case VK_END:
            ChangeDaysPerTick(s, -0.1, now);
            break;
        case VK_HOME:
            ChangeDaysPerTick(s, 0.1, now);
            break;
        case VK_INSERT:
            ChangeDaysPerTick(s, 2.0, now);
            break;
        case VK_DELETE:
            ChangeDaysPerTick(s, -2.0, now);
            break;
        case VK_F1:
            ShowAbout(s.Info, now);
            break;
        default:
            break;
    }
}
