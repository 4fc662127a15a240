#include "skychart.h"

#include <algorithm>
#include <cmath>

#include "angles.h"
#include "canvas.h"
#include "hittest.h"
#include "info.h"
#include "skyframe.h"
#include "state.h"
#include "wrap.h"

// Index
//   1. Where the chart lies, where a direction falls, the sky's colour.
//   2. Painting.
//   3. Which mark a click falls on.

// ---- 1. The chart --------------------------------------------------------------------------

namespace {

// Between the letters of the directions and the status line, at the normal text size.
constexpr int64_t StatusGap = 4;
// Between the rim and the letters of the directions.
constexpr int64_t LetterGap = 4;
// The azimuth of the widest of the compass points' letters ("SZ"), the room the rim leaves them.
constexpr double WidestPoint = 315.0;

struct TPointF {
    double X = 0.0;
    double Y = 0.0;
};

TPointF ChartPointF(const TSkyChart& chart, double altitude, double azimuth) {
    const double rho = static_cast<double>(chart.Radius) * (90.0 - altitude) / 90.0;
    // East to the left: the chart is the sky seen from below.
    return {static_cast<double>(chart.CentreX) - rho * SinD(azimuth),
            static_cast<double>(chart.CentreY) - rho * CosD(azimuth)};
}

// A finite pixel coordinate well within the 64-bit range; the chart's points lie within twice
// its radius of its middle, but a NaN from a broken moment must not become a number.
int64_t Pixel(double v) {
    if (!(std::fabs(v) < 1e15)) return 0;
    return std::llround(v);
}

}  // namespace

TSkyChart SkyChartOf(const TState& s, const TCanvas& canvas) {
    const int64_t width = std::max<int64_t>(0, int64_t{s.SurfaceWidth} - s.Touch.RightInset);
    int64_t bottom = std::max<int64_t>(0, int64_t{s.SurfaceHeight} - s.Touch.BottomInset);
    // Above the status line as the frame has laid it out, in however many rows.
    if (s.Status.Rows > 0) {
        bottom = std::min(bottom, s.Status.Top - ScaledTextLength(canvas, StatusGap));
    }
    const int64_t letters =
        std::max(canvas.TextHeight(), canvas.TextWidth(CompassPoint(WidestPoint, s.Language))) +
        LetterGap + 2;
    TSkyChart chart;
    chart.CentreX = width / 2;
    chart.CentreY = std::max<int64_t>(0, bottom) / 2;
    chart.Radius = std::max<int64_t>(0, std::min(width, bottom) / 2 - letters);
    return chart;
}

void SkyChartPoint(const TSkyChart& chart, double altitude, double azimuth, int64_t& x,
                   int64_t& y) {
    const TPointF p = ChartPointF(chart, altitude, azimuth);
    x = Pixel(p.X);
    y = Pixel(p.Y);
}

TColor SkyColour(double sunAltitude, double sunStandardAltitude) {
    // The twilights end with the Sun's centre 6, 12 and 18 degrees below the horizon.
    if (sunAltitude >= sunStandardAltitude) return RGBColor(78, 128, 196);
    if (sunAltitude >= -6.0) return RGBColor(44, 70, 128);
    if (sunAltitude >= -12.0) return RGBColor(24, 38, 82);
    if (sunAltitude >= -18.0) return RGBColor(12, 18, 46);
    return RGBColor(3, 5, 18);
}

// ---- 2. Painting ---------------------------------------------------------------------------

namespace {

// A light blue no smoothed white text can make, so the horizon can be told from the letters.
constexpr TColor RimColour = RGBColor(185, 200, 225);
constexpr TColor CircleColour = RGBColor(110, 120, 140);
constexpr TColor EclipticColour = RGBColor(170, 150, 60);
constexpr TColor LetterColour = clWhite;
constexpr TColor MoonDarkColour = RGBColor(64, 64, 70);
constexpr TColor MoonLitColour = RGBColor(236, 236, 218);
constexpr double EclipticStep = 5.0;  // degrees of longitude per segment

// Too dark to read as text on the night sky: blue, navy, maroon and purple.
bool IsDark(TColor c) { return 299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c) < 60000; }

TColor ColourOf(const TState& s, TSkyBody body) {
    const int planet = PlanetIndexOf(body);
    return planet < 0 ? MoonLitColour : s.Planets[static_cast<size_t>(planet)].Color;
}

void Circle(TCanvas& canvas, int64_t cx, int64_t cy, int64_t r) {
    canvas.Ellipse(cx - r, cy - r, cx + r + 1, cy + r + 1);
}

void PaintEcliptic(TCanvas& canvas, const TSkyChart& chart, double jd, const TPlace& place) {
    canvas.SetPenColor(EclipticColour);
    const TEclipticView ecliptic(jd, place);
    THorizontal a = ecliptic.At(0.0);
    for (double l = EclipticStep; l <= 360.0; l += EclipticStep) {
        const THorizontal b = ecliptic.At(l);
        if (a.Altitude >= 0.0 || b.Altitude >= 0.0) {
            TPointF p = ChartPointF(chart, a.Altitude, a.Azimuth);
            TPointF q = ChartPointF(chart, b.Altitude, b.Azimuth);
            // The part below the horizon is cut off where the segment crosses it.
            if (a.Altitude < 0.0 || b.Altitude < 0.0) {
                const double t = a.Altitude / (a.Altitude - b.Altitude);
                const TPointF m{p.X + (q.X - p.X) * t, p.Y + (q.Y - p.Y) * t};
                (a.Altitude < 0.0 ? p : q) = m;
            }
            canvas.MoveTo(Pixel(p.X), Pixel(p.Y));
            canvas.LineTo(Pixel(q.X), Pixel(q.Y));
        }
        a = b;
    }
    canvas.EndLines();
}

struct TDirection {
    double X = 0.0, Y = 0.0, Z = 0.0;
};

TDirection DirectionOf(double altitude, double azimuth) {
    return {CosD(altitude) * CosD(azimuth), CosD(altitude) * SinD(azimuth), SinD(altitude)};
}

// The Moon: the dark disc, then the lit part in rows of pixels. Seen along the direction of
// the Sun on the chart, a chord of the disc at right angles to it and of half length w is lit
// from the limb that faces the Sun to the terminator, an ellipse w (2k - 1) from the middle on
// the other side, for a lit fraction k; a pixel is lit when its centre lies on that part.
void PaintMoon(TCanvas& canvas, const TSkyChart& chart, const TSkyMark& mark,
               const THorizontal& moon, const THorizontal& sun, double lit) {
    canvas.SetPenColor(MoonDarkColour);
    canvas.SetBrushColor(MoonDarkColour);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    Circle(canvas, mark.X, mark.Y, mark.Radius);
    // The way to the Sun on the chart: a step of a degree from the Moon along the great circle
    // towards it.
    const TDirection m = DirectionOf(moon.ApparentAltitude, moon.Azimuth);
    const TDirection sv = DirectionOf(sun.ApparentAltitude, sun.Azimuth);
    const double dot = m.X * sv.X + m.Y * sv.Y + m.Z * sv.Z;
    TDirection t{sv.X - dot * m.X, sv.Y - dot * m.Y, sv.Z - dot * m.Z};
    const double tl = std::sqrt(t.X * t.X + t.Y * t.Y + t.Z * t.Z);
    double dx = 0.0, dy = -1.0;
    if (tl > 1e-9) {
        const double c = CosD(1.0), s = SinD(1.0);
        const TDirection p{m.X * c + t.X / tl * s, m.Y * c + t.Y / tl * s, m.Z * c + t.Z / tl * s};
        const double alt = AsinD(p.Z);
        const double az = Atan2D(p.Y, p.X);
        const TPointF from = ChartPointF(chart, moon.ApparentAltitude, moon.Azimuth);
        const TPointF to = ChartPointF(chart, alt, az);
        const double len = std::hypot(to.X - from.X, to.Y - from.Y);
        if (len > 1e-9) {
            dx = (to.X - from.X) / len;
            dy = (to.Y - from.Y) / len;
        }
    }
    const double k = std::clamp(std::isnan(lit) ? 0.0 : lit, 0.0, 1.0);
    // The disc's pixels are those whose centres lie within its radius and a fifth of a pixel
    // (the ellipse's box is 2r + 1 wide): no lit pixel stands outside the dark disc.
    const double r = static_cast<double>(mark.Radius);
    const auto isLit = [&](double px, double py) {
        if (px * px + py * py > (r + 0.2) * (r + 0.2)) return false;
        const double along = px * dx + py * dy, across = py * dx - px * dy;
        const double w = std::sqrt(std::max(0.0, r * r - across * across));
        return along >= -w * (2.0 * k - 1.0);
    };
    canvas.SetPenColor(MoonLitColour);
    const int64_t R = mark.Radius;
    for (int64_t y = -R; y <= R; ++y) {
        int64_t start = 0;
        bool open = false;
        for (int64_t x = -R; x <= R + 1; ++x) {
            const bool on = x <= R && isLit(static_cast<double>(x), static_cast<double>(y));
            if (on && !open) start = x;
            if (!on && open) {
                canvas.MoveTo(mark.X + start, mark.Y + y);
                canvas.LineTo(mark.X + x, mark.Y + y);
                canvas.EndLines();
            }
            open = on;
        }
    }
}

struct TBox {
    int64_t X = 0, Y = 0, W = 0, H = 0;
};

bool Overlaps(const TBox& a, const TBox& b) {
    return a.X < b.X + b.W && b.X < a.X + a.W && a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

}  // namespace

void PaintSky(TCanvas& canvas, TState& s) {
    const int64_t surfaceW = std::max(canvas.ScreenWidth(), s.SurfaceWidth);
    const int64_t surfaceH = std::max(canvas.ScreenHeight(), s.SurfaceHeight);
    canvas.SetPenColor(clBlack);
    canvas.SetBrushColor(clBlack);
    canvas.SetBrushStyle(TBrushStyle::bsSolid);
    canvas.Rectangle(0, 0, surfaceW, surfaceH);

    const TSkyChart chart = SkyChartOf(s, canvas);
    s.Sky.Chart = chart;
    s.Sky.Marks = {};
    const double jd = s.Date.MomentUt;
    const TPlace& place = s.Sky.Place;
    const int64_t cx = chart.CentreX, cy = chart.CentreY, R = chart.Radius;

    std::array<THorizontal, SkyBodyCount> seen{};
    for (size_t i = 0; i < SkyBodyCount; ++i) seen[i] = Horizontal(SkyBodies[i], jd, place);
    const THorizontal& sun = seen[static_cast<size_t>(TSkyBody::Sun)];

    // The sky, the altitude circles, the ecliptic and the horizon.
    const TColor sky = SkyColour(sun.Altitude, StandardAltitude(TSkyBody::Sun, jd));
    canvas.SetPenColor(sky);
    canvas.SetBrushColor(sky);
    Circle(canvas, cx, cy, R);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.SetPenColor(CircleColour);
    for (const int altitude : {30, 60}) Circle(canvas, cx, cy, R * (90 - altitude) / 90);
    canvas.MoveTo(cx - R, cy);
    canvas.LineTo(cx + R + 1, cy);
    canvas.EndLines();
    canvas.MoveTo(cx, cy - R);
    canvas.LineTo(cx, cy + R + 1);
    canvas.EndLines();
    PaintEcliptic(canvas, chart, jd, place);
    canvas.SetPenColor(RimColour);
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    Circle(canvas, cx, cy, R);

    // The directions outside the rim, and the altitudes of the circles on the southern side.
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    canvas.SetFontColor(LetterColour);
    const int64_t th = canvas.TextHeight();
    const std::string_view north = CompassPoint(0.0, s.Language),
                           east = CompassPoint(90.0, s.Language),
                           south = CompassPoint(180.0, s.Language),
                           west = CompassPoint(270.0, s.Language);
    canvas.TextOut(cx - canvas.TextWidth(north) / 2, cy - R - LetterGap - th, north);
    canvas.TextOut(cx - canvas.TextWidth(south) / 2, cy + R + LetterGap, south);
    canvas.TextOut(cx - R - LetterGap - canvas.TextWidth(east), cy - th / 2, east);
    canvas.TextOut(cx + R + LetterGap, cy - th / 2, west);
    // What the names beside the marks keep clear of: the altitudes' figures, the marks, the
    // other names.
    std::array<TBox, 2 * SkyBodyCount + 2> taken{};
    size_t count = 0;
    canvas.SetFontColor(CircleColour);
    if (R > 4 * th) {
        for (const int altitude : {30, 60}) {
            const std::string_view figure = altitude == 30 ? "30°" : "60°";
            const TBox b{cx + 3, cy + R * (90 - altitude) / 90 - th, canvas.TextWidth(figure), th};
            canvas.TextOut(b.X, b.Y, figure);
            taken[count++] = b;
        }
    }

    // The bodies: the planets from the farthest, then the Sun and the Moon over them.
    // The discs grow with the chart, up to a size that any screen shows well.
    const int64_t disc = std::clamp<int64_t>(R / 45, 4, 48);
    const int64_t dot = std::max<int64_t>(2, R / 150 + 2);
    constexpr TSkyBody Order[] = {
        TSkyBody::Pluto, TSkyBody::Neptune, TSkyBody::Uranus,  TSkyBody::Saturn, TSkyBody::Jupiter,
        TSkyBody::Mars,  TSkyBody::Venus,   TSkyBody::Mercury, TSkyBody::Sun,    TSkyBody::Moon};
    for (const TSkyBody body : Order) {
        const size_t i = static_cast<size_t>(body);
        const THorizontal& h = seen[i];
        if (!(h.ApparentAltitude >= 0.0) || R <= 0) continue;
        TSkyMark& mark = s.Sky.Marks[i];
        mark.Shown = true;
        SkyChartPoint(chart, h.ApparentAltitude, h.Azimuth, mark.X, mark.Y);
        mark.Radius = body == TSkyBody::Sun || body == TSkyBody::Moon ? disc : dot;
        if (body == TSkyBody::Moon) {
            PaintMoon(canvas, chart, mark, h, sun, MoonLitFraction(jd));
            continue;
        }
        const TColor c = ColourOf(s, body);
        // A dark colour gets a light rim, to be seen on the night sky.
        canvas.SetPenColor(IsDark(c) ? RimColour : c);
        canvas.SetBrushColor(c);
        canvas.SetBrushStyle(TBrushStyle::bsSolid);
        Circle(canvas, mark.X, mark.Y, mark.Radius);
    }

    for (const TSkyMark& mark : s.Sky.Marks) {
        if (mark.Shown) {
            taken[count++] = {mark.X - mark.Radius - 1, mark.Y - mark.Radius - 1,
                              2 * mark.Radius + 3, 2 * mark.Radius + 3};
        }
    }

    // The names beside the marks on a black backing, as the top view's labels, where they
    // overlap nothing taken and stay on the chart's part of the surface: right of the mark,
    // else left, below or above it.
    const TBox area{0, 0, std::max<int64_t>(0, int64_t{s.SurfaceWidth} - s.Touch.RightInset),
                    2 * cy};
    const int64_t m = TextBackingMargin;
    for (const TSkyBody body : SkyBodies) {
        const TSkyMark& mark = s.Sky.Marks[static_cast<size_t>(body)];
        if (!mark.Shown) continue;
        const std::string_view name = SkyBodyName(body, s.Language);
        const int64_t w = canvas.TextWidth(name);
        const int64_t gap = mark.Radius + 3 + m;
        const TBox tries[] = {{mark.X + gap, mark.Y - th / 2, w, th},
                              {mark.X - gap - w, mark.Y - th / 2, w, th},
                              {mark.X - w / 2, mark.Y + gap, w, th},
                              {mark.X - w / 2, mark.Y - gap - th, w, th}};
        for (const TBox& t : tries) {
            // The name with its backing.
            const TBox b{t.X - m, t.Y - m, t.W + 2 * m, t.H + 2 * m};
            const bool inside =
                b.X >= area.X && b.Y >= area.Y && b.X + b.W <= area.W && b.Y + b.H <= area.H;
            bool free = inside;
            for (size_t k = 0; k < count && free; ++k) free = !Overlaps(b, taken[k]);
            if (!free) continue;
            taken[count++] = b;
            PaintTextBacking(canvas, t.X, t.Y, t.W);
            canvas.SetBrushStyle(TBrushStyle::bsClear);
            const TColor c = ColourOf(s, body);
            canvas.SetFontColor(IsDark(c) ? clWhite : c);
            canvas.TextOut(t.X, t.Y, name);
            break;
        }
    }
}

// ---- 3. Clicks ----------------------------------------------------------------------------

TBodyRef SkyBodyNear(const TState& s, int64_t x, int64_t y) {
    if (!s.Sky.On) return {};
    TBodyRef best;
    double bestDistance = 0.0;
    for (const TSkyBody body : SkyBodies) {
        const TSkyMark& m = s.Sky.Marks[static_cast<size_t>(body)];
        if (!m.Shown) continue;
        const double d = std::hypot(static_cast<double>(x - m.X), static_cast<double>(y - m.Y));
        // A dot of a few pixels takes a finger's slack more.
        const double reach = static_cast<double>(m.Radius + HitSlack + (m.Radius < 6 ? 4 : 0));
        if (d > reach || (best.Kind != TBodyRef::TKind::None && d >= bestDistance)) continue;
        bestDistance = d;
        const int planet = PlanetIndexOf(body);
        best = planet < 0 ? TBodyRef{TBodyRef::TKind::Moon, 0}
                          : TBodyRef{TBodyRef::TKind::Planet, planet};
    }
    return best;
}
