#include "keyboard.h"

#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "catalogue.h"
#include "commands.h"
#include "datemode.h"
#include "facts.h"
#include "fit.h"
#include "format.h"
#include "lookup.h"
#include "mouse.h"
#include "skyview.h"
#include "state.h"
#include "touch.h"

namespace {

std::string Fixed(const TState& s, double value, int decimals) {
    return FloatToStrF(value, decimals, s.DecimalSeparator);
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
    SetInfo(s.Info, std::string(Tr(s.Language, "Výchozí pozice")), now);
}

// Beyond this a value has no tenths left to keep (ten times it leaves the exact integers of a
// double), so it is kept as the sum gives it.
constexpr double TenthsLimit = 9007199254740992.0 / 10;  // 2^53 / 10

// Every value the keys reach is a whole number of tenths. Sums of 0.1 drift off that grid
// (0.1 is not exact in binary), so each step lands back on the nearest tenth: a value shown as
// 0,0 is then exactly zero, and the bodies and the timer rest. Adding 0.0 turns -0.0 into 0.0.
double OnTenths(double v) {
    if (!(std::fabs(v) < TenthsLimit)) return v;
    return std::round(v * 10.0) / 10.0 + 0.0;
}

void ChangeDaysPerTick(TState& s, double change, TTime now) {
    // A rate chosen in real time takes its place.
    s.Date.RealTime = false;
    s.DaysPerTick = OnTenths(s.DaysPerTick + change);
    SetInfo(s.Info, Tr(s.Language, "Rychlost pohybu: %1 [dny]", Fixed(s, s.DaysPerTick, 1)), now);
}

// Page Up draws more often, Page Down less.
enum class TDrawing { MoreOften, LessOften };

void ChangeInterval(TState& s, TDrawing drawing, TTime now) {
    if (drawing == TDrawing::MoreOften) {
        if (s.Interval > MinInterval) s.Interval -= MinInterval;
    } else if (s.Interval <= std::numeric_limits<uint32_t>::max() - MinInterval) {
        s.Interval += MinInterval;
    }
    SetInfo(s.Info, Tr(s.Language, "Rychlost vykreslování: %1 ms", IntToStr(s.Interval)), now);
}

// The keys that step the moment in date mode, back and on by each step.
struct TDateStepKey {
    char32_t key;
    TDateStep step;
    int32_t direction;
};
constexpr TDateStepKey DateStepKeys[] = {
    {U',', TDateStep::Hour, -1},  {U'.', TDateStep::Hour, 1},  {U'<', TDateStep::Day, -1},
    {U'>', TDateStep::Day, 1},    {U'[', TDateStep::Week, -1}, {U']', TDateStep::Week, 1},
    {U'{', TDateStep::Month, -1}, {U'}', TDateStep::Month, 1},
};

}  // namespace

namespace {

// Laid out once in each language from the command table, so the help names every command and
// no other.
const std::string& HelpString(TLanguage language) {
    static const auto texts = [] {
        std::array<std::string, LanguageCount> out;
        for (const TLanguage l : AllLanguages) out[static_cast<size_t>(l)] = LayOutHelp(l).Text;
        return out;
    }();
    return texts[static_cast<size_t>(language)];
}

}  // namespace

std::string_view HelpTextIn(TLanguage language) { return HelpString(language); }

const std::string_view HelpText = HelpString(TLanguage::Czech);

bool FormKeyPress(TState& s, char32_t Key, TTime now) {
    if (Key == KeyEscape) {
        Reset(s, now);
        return true;
    }
    for (size_t i = 0; i < std::size(FollowKeys); ++i) {
        if (FollowKeys[i] == Key) {
            const TPlanet& planet = PlanetConstants[i];
            s.CentreName = planet.Name;
            SetInfo(s.Info, Tr(s.Language, "%1 do středu", Tr(s.Language, planet.NameText)), now);
            return true;
        }
    }
    switch (Key) {
        case U'x':
            s.CentreName = " ";
            SetInfo(s.Info, std::string(Tr(s.Language, "Libovolný střed")), now);
            return true;
        case U'0':
            if (!(s.Sky.On && ShowSkyFacts(s, 0, now))) ShowPlanetFacts(s, now);
            return true;
        case U'h':
        case U'?':
            SetInfo(s.Info, HelpMessage(s.Touch, s.Language), now, HelpLifetime);
            return true;
        case U'l':
            s.ShowLabels = !s.ShowLabels;
            SetInfo(s.Info,
                    std::string(s.ShowLabels ? Tr(s.Language, "Popisky zapnuty")
                                             : Tr(s.Language, "Popisky vypnuty")),
                    now);
            return true;
        case U'i':
            s.Status.Shown = !s.Status.Shown;
            SetInfo(s.Info,
                    std::string(s.Status.Shown ? Tr(s.Language, "Stavový řádek zapnut")
                                               : Tr(s.Language, "Stavový řádek vypnut")),
                    now);
            return true;
        // Like one notch of the wheel, with its bounds and its message.
        case U'+':
            pbPlochaMouseWheel(s, 1.0, now);
            return true;
        case U'-':
            pbPlochaMouseWheel(s, -1.0, now);
            return true;
        case U'f':
            FitView(s, now);
            return true;
        case U't':
            ToggleDateMode(s, now);
            // The sky is the sky of a moment: without one, back to the top view.
            if (!s.Date.On) s.Sky.On = false;
            return true;
        case U'o':
            ToggleSkyView(s, now);
            return true;
        case U'g':
            OpenPlaceEntry(s, now);
            return true;
        case U'd':
            OpenDateEntry(s, now);
            return true;
        case U'r':
            ToggleRealTime(s, now);
            return true;
        default:
            break;
    }
    for (const TDateStepKey& k : DateStepKeys) {
        if (k.key == Key) {
            StepDate(s, k.step, k.direction, now);
            return true;
        }
    }
    if (Key < U'1' || Key > U'9') return false;
    const int32_t n = static_cast<int32_t>(Key - U'0');
    if (!(s.Sky.On && ShowSkyFacts(s, n, now))) ShowMoonFacts(s, n, now);
    return true;
}

void FormKeyDown(TState& s, uint16_t Key, TTime now) {
    switch (Key) {
        case VK_SPACE:
            s.ShowOrbits = !s.ShowOrbits;
            break;
        case VK_PRIOR:
            ChangeInterval(s, TDrawing::MoreOften, now);
            break;
        case VK_NEXT:
            ChangeInterval(s, TDrawing::LessOften, now);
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
            ShowAbout(s.Info, now, s.Language);
            break;
        default:
            break;
    }
}
