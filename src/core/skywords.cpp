#include "skyframe.h"

// How a body stands to the Sun and what that means for the eye: the elongation, the Moon's
// phase and its next new and full moon, and the visibility and the directions in words.
//
// Index
//   1. Texts: the phases, the state of the day, the visibility, the points of the compass.
//   2. The Moon's phase: its offset from a phase angle, solved by Newton's method, and named.
//   3. The entry points.

namespace {

// ---- 1. Texts ------------------------------------------------------------------------------

// The principal phases are named for a day on either side (12 degrees of elongation), the
// rest in between by the lit side's growth.
constexpr TText NewMoonText = N_("nov");
constexpr TText WaxingCrescentText = N_("dorůstající srpek");
constexpr TText FirstQuarterText = N_("první čtvrť");
constexpr TText WaxingGibbousText = N_("dorůstající měsíc");
constexpr TText FullMoonText = N_("úplněk");
constexpr TText WaningGibbousText = N_("couvající měsíc");
constexpr TText LastQuarterText = N_("poslední čtvrť");
constexpr TText WaningCrescentText = N_("couvající srpek");

constexpr TText DayText = N_("den");
constexpr TText CivilTwilightText = N_("občanský soumrak");
constexpr TText NauticalTwilightText = N_("nautický soumrak");
constexpr TText AstronomicalTwilightText = N_("astronomický soumrak");
constexpr TText NightText = N_("noc");
constexpr TText PolarDayText = N_("polární den");
constexpr TText PolarNightText = N_("polární noc");

constexpr TText NearSunText = N_("blízko Slunce, není vidět");
constexpr TText BelowHorizonText = N_("celý den pod obzorem");
constexpr TText PolarDayHiddenText = N_("polární den, není vidět");
constexpr TText AllNightText = N_("celou noc");
constexpr TText EveningText = N_("večer na západě");
constexpr TText EveningNightText = N_("večer a v první polovině noci");
constexpr TText NightMorningText = N_("ve druhé polovině noci a ráno");
constexpr TText MorningText = N_("ráno na východě");
constexpr TText TelescopeText = N_(", dalekohledem");

// The eight points of the compass from the north through the east.
constexpr TText CompassPoints[] = {
    // Translators: the points of the compass: north (sever), north-east, east (východ),
    // south-east, south (jih), south-west, west (západ), north-west.
    N_("S"), N_("SV"), N_("V"), N_("JV"), N_("J"), N_("JZ"), N_("Z"), N_("SZ")};

// ---- 2. The Moon's phase -------------------------------------------------------------------

// The Moon's and the Sun's apparent longitudes' difference less `angle`, in (-180, 180].
double PhaseOffset(double jdUt, double angle) {
    return Wrap180(Geocentric(TSkyBody::Moon, jdUt).Longitude -
                   Geocentric(TSkyBody::Sun, jdUt).Longitude - angle);
}

// The mean synodic month (Meeus, chapter 49) and the elongation's mean daily growth.
constexpr double SynodicMonth = 29.530588861;
constexpr double SynodicRate = 360.0 / SynodicMonth;

// The moment near `guess` when the offset is zero, by Newton's method with the rate measured
// over an hour.
double SolvePhase(double guess, double angle) {
    double t = guess;
    for (int i = 0; i < 8; ++i) {
        const double f = PhaseOffset(t, angle);
        const double rate = Wrap180(PhaseOffset(t + 1.0 / 24.0, angle) - f) * 24.0;
        const double step = f / (rate > 1.0 ? rate : SynodicRate);
        t -= step;
        if (std::fabs(step) < 1e-6) break;
    }
    return t;
}

TText PhaseName(double elongation) {
    constexpr double Margin = 12.0;
    const double e = Wrap360(elongation);
    if (e < Margin || e >= 360.0 - Margin) return NewMoonText;
    if (e < 90.0 - Margin) return WaxingCrescentText;
    if (e < 90.0 + Margin) return FirstQuarterText;
    if (e < 180.0 - Margin) return WaxingGibbousText;
    if (e < 180.0 + Margin) return FullMoonText;
    if (e < 270.0 - Margin) return WaningGibbousText;
    if (e < 270.0 + Margin) return LastQuarterText;
    return WaningCrescentText;
}

}  // namespace

// ---- 3. Entry points -----------------------------------------------------------------------

TElongation Elongation(TSkyBody body, double jdUt) {
    const TGeocentric sun = Geocentric(TSkyBody::Sun, jdUt);
    const TGeocentric g = Geocentric(body, jdUt);
    const TVector a = FromSpherical(sun.RightAscension, sun.Declination, 1.0);
    const TVector b = FromSpherical(g.RightAscension, g.Declination, 1.0);
    const double c = a.X * b.X + a.Y * b.Y + a.Z * b.Z;
    const TVector cross{a.Y * b.Z - a.Z * b.Y, a.Z * b.X - a.X * b.Z, a.X * b.Y - a.Y * b.X};
    TElongation e;
    e.Degrees = Atan2D(cross.Length(), c);
    e.East = Wrap180(g.Longitude - sun.Longitude) > 0.0;
    return e;
}

std::string_view CompassPoint(double azimuth, TLanguage language) {
    const double k = std::round(azimuth / 45.0);
    const int i = std::isfinite(k) ? static_cast<int>(std::fmod(std::fabs(k), 8.0)) : 0;
    return Tr(language, CompassPoints[i]);
}

double NextLunarPhase(double jdUt, double angle) {
    const double ahead = Wrap360(-PhaseOffset(jdUt, angle));
    double t = SolvePhase(jdUt + ahead / SynodicRate, angle);
    // A guess a few hours off may fall to the phase just passed.
    if (t <= jdUt) t = SolvePhase(t + SynodicMonth, angle);
    return t;
}

double MoonLitFraction(double jdUt) {
    const TGeocentric sun = Geocentric(TSkyBody::Sun, jdUt);
    const TGeocentric moon = Geocentric(TSkyBody::Moon, jdUt);
    const double psi = Elongation(TSkyBody::Moon, jdUt).Degrees;
    // The phase angle at the Moon from the elongation and the distances (Meeus eq. 48.3).
    const double i =
        Atan2D(sun.DistanceAu * SinD(psi), moon.DistanceAu - sun.DistanceAu * CosD(psi));
    return (1.0 + CosD(i)) / 2.0;
}

TMoonPhase MoonPhase(double jdUt) {
    TMoonPhase p;
    const TGeocentric sun = Geocentric(TSkyBody::Sun, jdUt);
    const TGeocentric moon = Geocentric(TSkyBody::Moon, jdUt);
    p.LitFraction = MoonLitFraction(jdUt);
    const double elongation = Wrap360(moon.Longitude - sun.Longitude);
    p.Name = PhaseName(elongation);
    double lastNew = SolvePhase(jdUt - elongation / SynodicRate, 0.0);
    if (lastNew > jdUt) lastNew = SolvePhase(lastNew - SynodicMonth, 0.0);
    p.AgeDays = jdUt - lastNew;
    p.NextNewMoon = NextLunarPhase(jdUt, 0.0);
    p.NextFullMoon = NextLunarPhase(jdUt, 180.0);
    return p;
}

std::string Visibility(TSkyBody body, double jdUt, const TPlace& place, TUtcOffset offset,
                       TLanguage language) {
    return VisibilityOfDay(body, jdUt, place, RiseTransitSet(TSkyBody::Sun, jdUt, place, offset),
                           RiseTransitSet(body, jdUt, place, offset).Day, language);
}

std::string VisibilityOfDay(TSkyBody body, double jdUt, const TPlace& place, const TRiseSet& sunDay,
                            TSkyDay bodyDay, TLanguage language) {
    if (body == TSkyBody::Sun) {
        if (sunDay.Day == TSkyDay::AlwaysUp) return std::string(Tr(language, PolarDayText));
        if (sunDay.Day == TSkyDay::NeverUp) return std::string(Tr(language, PolarNightText));
        const double h = Horizontal(body, jdUt, place).Altitude;
        // The twilights end with the Sun's centre at 6, 12 and 18 degrees below the horizon.
        if (h >= StandardAltitude(body, jdUt)) return std::string(Tr(language, DayText));
        if (h >= -6.0) return std::string(Tr(language, CivilTwilightText));
        if (h >= -12.0) return std::string(Tr(language, NauticalTwilightText));
        if (h >= -18.0) return std::string(Tr(language, AstronomicalTwilightText));
        return std::string(Tr(language, NightText));
    }
    const TElongation e = Elongation(body, jdUt);
    // Mercury, Venus and the thin Moon show in a bright twilight 10 degrees from the Sun; the
    // outer planets need a darker one.
    const double nearSun =
        body == TSkyBody::Moon || body == TSkyBody::Mercury || body == TSkyBody::Venus ? 10.0
                                                                                       : 15.0;
    TText words;
    if (e.Degrees < nearSun) {
        words = NearSunText;
    } else if (bodyDay == TSkyDay::NeverUp) {
        words = BelowHorizonText;
    } else if (sunDay.Day == TSkyDay::AlwaysUp && body != TSkyBody::Moon) {
        words = PolarDayHiddenText;
    } else if (e.Degrees >= 150.0) {
        words = AllNightText;
    } else if (e.East) {
        words = e.Degrees < 90.0 ? EveningText : EveningNightText;
    } else {
        words = e.Degrees < 90.0 ? MorningText : NightMorningText;
    }
    std::string out(Tr(language, words));
    // Uranus is at the limit of the eye in a dark sky; Neptune and Pluto are beyond it.
    if (words != NearSunText && words != BelowHorizonText && words != PolarDayHiddenText &&
        (body == TSkyBody::Uranus || body == TSkyBody::Neptune || body == TSkyBody::Pluto))
        out += Tr(language, TelescopeText);
    return out;
}
