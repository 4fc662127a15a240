// The sky view as the keys, the mouse and the painter make it: the "o" switch, the chart's
// geometry against Horizontal(), the Moon's lit part, the place entry and the facts from the
// place.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <string_view>

#include "click.h"
#include "datemode.h"
#include "form.h"
#include "frame.h"
#include "input.h"
#include "keyboard.h"
#include "recording_canvas.h"
#include "skyview.h"
#include "state.h"

namespace {

using namespace std::chrono_literals;
using Op = RecordingCanvas::Op;

const TTime T0 = TTime{} + 1000s;
// "Now" for the tests: 21. 6. 2020 10:00 UT, noon of summer time in Prague.
double FixedNow() { return JdFromCivil({2020, 6, 21, 10, 0}); }
// Central European Time all year: enough for the tests, and independent of the machine's zone.
int32_t Cet(double) { return 3600; }

TState Started(int32_t width = 800, int32_t height = 600) {
    TState s;
    std::mt19937 random(5);
    FormCreate(s, random);
    FormResize(s, width, height);
    s.FFirstPaint = false;
    s.DecimalSeparator = ",";
    s.Date.UtcOffset = Cet;
    s.Date.NowJd = FixedNow;
    return s;
}

TKeyInput Char(char32_t c) {
    const uint16_t vk = c >= U'a' && c <= U'z' ? static_cast<uint16_t>(c - U'a' + 'A') : 0;
    return {vk, c, 0};
}
const TKeyInput Enter{VK_RETURN, U'\r', 0};
const TKeyInput Backspace{VK_BACK, 8, 0};
const TKeyInput Escape{VK_ESCAPE, 0, 0};

void Type(TState& s, std::u32string_view keys) {
    for (char32_t c : keys) HandleKey(s, Char(c), T0);
}

std::string Message(const TState& s) { return InfoIsLive(s.Info, T0) ? s.Info.FInfoText : ""; }

// The sky view at a UT moment, painted once so the clicks know the marks.
TState SkyAt(TCivil ut, RecordingCanvas& canvas, int32_t width = 800, int32_t height = 600) {
    TState s = Started(width, height);
    StartDateMode(s, JdFromCivil(ut), T0);
    Type(s, U"o");
    PaintFrame(canvas, s, T0);
    return s;
}

// Where the chart puts a direction, worked out here from the chart's definition: the zenith
// in the middle, the horizon at the radius, north up and east to the left.
void Expected(const TSkyChart& c, double altitude, double azimuth, double& x, double& y) {
    const double rho = static_cast<double>(c.Radius) * (90.0 - altitude) / 90.0;
    const double a = azimuth * std::numbers::pi / 180.0;
    x = static_cast<double>(c.CentreX) - rho * std::sin(a);
    y = static_cast<double>(c.CentreY) - rho * std::cos(a);
}

// The filled circle of a colour (the Sun's disc), or the outline of the horizon.
const RecordingCanvas::Call* EllipseWith(const RecordingCanvas& canvas, TColor colour,
                                         TBrushStyle style) {
    const RecordingCanvas::Call* found = nullptr;
    for (const auto& c : canvas.calls) {
        if (c.op != Op::Ellipse || c.brushStyle != style) continue;
        if ((style == TBrushStyle::bsSolid ? c.brush : c.pen) == colour) found = &c;
    }
    return found;
}

TEST(SkyView, OTogglesTheSkyAndStartsTheDateModeAtThePresent) {
    TState s = Started();
    Type(s, U"o");
    EXPECT_TRUE(s.Sky.On);
    EXPECT_TRUE(s.Date.On);
    EXPECT_DOUBLE_EQ(s.Date.MomentUt, FixedNow());
    EXPECT_EQ(Message(s), "Obloha – Praha, 21. 6. 2020 11:00");
    Type(s, U"o");
    EXPECT_FALSE(s.Sky.On);
    EXPECT_TRUE(s.Date.On);  // the moment stays; only the view changes
    EXPECT_EQ(Message(s), Tr(TLanguage::Czech, TopViewText));

    // From a date already set, the sky is of that date; leaving the date mode leaves the sky.
    StartDateMode(s, JdFromCivil({2000, 1, 1, 12, 0}), T0);
    Type(s, U"o");
    EXPECT_DOUBLE_EQ(s.Date.MomentUt, J2000Jd);
    Type(s, U"t");
    EXPECT_FALSE(s.Sky.On);
    EXPECT_FALSE(s.Date.On);
    EXPECT_EQ(Message(s), "Schematický pohyb");
}

TEST(SkyView, TheSunAndTheHorizonStandWhereHorizontalSays) {
    for (const auto& [width, height, textSize] :
         {std::tuple{800, 600, 0}, std::tuple{1920, 1080, 0}, std::tuple{800, 600, 3}}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " text " << textSize);
        RecordingCanvas canvas;
        TState s = Started(width, height);
        s.TextSize = textSize;
        s.Status.Shown = true;
        const int64_t scale = textSize == 3 ? 3 : 1;
        StartDateMode(s, FixedNow(), T0);
        Type(s, U"o");
        PaintFrame(canvas, s, T0);
        const TSkyChart& chart = s.Sky.Chart;

        // The horizon: a circle around the chart's middle, on the surface and clear of the
        // status line, with room for the letters outside it.
        const auto* rim = EllipseWith(canvas, RGBColor(185, 200, 225), TBrushStyle::bsClear);
        ASSERT_NE(rim, nullptr);
        EXPECT_EQ(rim->args, (std::vector<int64_t>{chart.CentreX - chart.Radius,
                                                   chart.CentreY - chart.Radius,
                                                   chart.CentreX + chart.Radius + 1,
                                                   chart.CentreY + chart.Radius + 1}));
        // The chart fills most of the height above the status line.
        EXPECT_GT(chart.Radius, s.Status.Top / 3);
        for (const auto& t : canvas.Only(Op::TextOut)) {
            if (t.text == "S" || t.text == "J" || t.text == "V" || t.text == "Z") {
                EXPECT_GE(t.args[0], 0);
                EXPECT_GE(t.args[1], 0);
            }
            if (t.text == "J") {
                EXPECT_GT(t.args[1], chart.CentreY + chart.Radius);  // the south at the bottom
                // Above the status line, in however many rows it stands.
                EXPECT_GT(s.Status.Rows, 0);
                EXPECT_LE(t.args[1] + 13 * scale, s.Status.Top);
            }
            if (t.text == "S") {
                EXPECT_LT(t.args[1], chart.CentreY - chart.Radius);
            }
            if (t.text == "V") {
                EXPECT_LT(t.args[0], chart.CentreX - chart.Radius);
            }
        }

        // The Sun's disc: centred where its apparent altitude and azimuth fall, to a pixel.
        const THorizontal sun = Horizontal(TSkyBody::Sun, FixedNow(), DefaultPlace());
        ASSERT_GT(sun.ApparentAltitude, 50.0);  // the summer noon
        const auto* disc = EllipseWith(canvas, clYellow, TBrushStyle::bsSolid);
        ASSERT_NE(disc, nullptr);
        double x = 0.0, y = 0.0;
        Expected(chart, sun.ApparentAltitude, sun.Azimuth, x, y);
        EXPECT_NEAR(static_cast<double>(disc->args[0] + disc->args[2] - 1) / 2.0, x, 1.0);
        EXPECT_NEAR(static_cast<double>(disc->args[1] + disc->args[3] - 1) / 2.0, y, 1.0);
        EXPECT_GT(y, static_cast<double>(chart.CentreY));  // south of the zenith
    }
}

TEST(SkyView, TheSkysColourFollowsTheSunsAltitude) {
    const struct {
        double altitude;
        TColor colour;
    } rows[] = {
        {10.0, RGBColor(78, 128, 196)},  {-0.5, RGBColor(78, 128, 196)},   // day: the limb is up
        {-1.0, RGBColor(44, 70, 128)},   {-5.9, RGBColor(44, 70, 128)},    // civil twilight
        {-6.1, RGBColor(24, 38, 82)},    {-12.1, RGBColor(12, 18, 46)},    // nautical, astronomical
        {-18.1, RGBColor(3, 5, 18)},     {-80.0, RGBColor(3, 5, 18)},      // night
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.altitude);
        EXPECT_EQ(SkyColour(r.altitude, -0.8333), r.colour);
    }
    // Painted: the summer noon is day, the winter midnight is night.
    RecordingCanvas noon, midnight;
    SkyAt({2020, 6, 21, 10, 0}, noon);
    SkyAt({2020, 12, 21, 23, 0}, midnight);
    EXPECT_NE(EllipseWith(noon, RGBColor(78, 128, 196), TBrushStyle::bsSolid), nullptr);
    EXPECT_NE(EllipseWith(midnight, RGBColor(3, 5, 18), TBrushStyle::bsSolid), nullptr);
}

// The lit part of the Moon as painted: its share of the disc, and on which side.
struct TLit {
    double Fraction = 0.0;
    double TowardsSun = 0.0;  // the lit part's centre along the way to the Sun, in radii
};

TLit LitPart(const RecordingCanvas& canvas, const TState& s, double jd) {
    const TSkyMark& m = s.Sky.Marks[static_cast<size_t>(TSkyBody::Moon)];
    const THorizontal sun = Horizontal(TSkyBody::Sun, jd, DefaultPlace());
    double sx = 0.0, sy = 0.0;
    Expected(s.Sky.Chart, sun.ApparentAltitude, sun.Azimuth, sx, sy);
    const double dl = std::hypot(sx - static_cast<double>(m.X), sy - static_cast<double>(m.Y));
    const double dx = (sx - static_cast<double>(m.X)) / dl, dy = (sy - static_cast<double>(m.Y)) / dl;
    double length = 0.0, moment = 0.0;
    int64_t fromX = 0, fromY = 0;
    for (const auto& c : canvas.calls) {
        if (c.op == Op::MoveTo) fromX = c.args[0], fromY = c.args[1];
        if (c.op != Op::LineTo || c.pen != RGBColor(236, 236, 218)) continue;
        const double l = std::hypot(static_cast<double>(c.args[0] - fromX),
                                    static_cast<double>(c.args[1] - fromY));
        const double mx = (static_cast<double>(c.args[0] + fromX)) / 2.0 - static_cast<double>(m.X);
        const double my = (static_cast<double>(c.args[1] + fromY)) / 2.0 - static_cast<double>(m.Y);
        length += l;
        moment += l * (mx * dx + my * dy);
    }
    const double r = static_cast<double>(m.Radius);
    // Rows a pixel apart, each to the pixel after its last: their lengths sum to the lit area.
    return {length / (std::numbers::pi * r * r), length > 0.0 ? moment / length / r : 0.0};
}

TEST(SkyView, TheMoonShowsItsLitPartOnTheSunsSide) {
    const struct {
        const char* name;
        TCivil ut;
    } rows[] = {
        {"a waxing crescent in the evening", {2021, 1, 16, 16, 30}},
        {"near the full moon at night", {2020, 12, 29, 23, 0}},
        {"a waning half in the morning", {2021, 1, 6, 7, 0}},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        RecordingCanvas canvas;
        const TState s = SkyAt(r.ut, canvas);
        const double jd = JdFromCivil(r.ut);
        ASSERT_TRUE(s.Sky.Marks[static_cast<size_t>(TSkyBody::Moon)].Shown);
        const double k = MoonPhase(jd).LitFraction;
        const TLit lit = LitPart(canvas, s, jd);
        EXPECT_NEAR(lit.Fraction, k, 0.08);
        if (k < 0.9) {
            EXPECT_GT(lit.TowardsSun, 0.2);
        }
    }
}

// However large the surface, the Moon's lit part is a bounded number of chords, still on the
// Sun's side (found by the core fuzzer: a surface of 2^31 pixels drew a chord for every half
// pixel of a Moon 24 million pixels wide, until memory ran out).
TEST(SkyView, TheMoonsLitPartIsBoundedAtAnySize) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t width, height;
    } sizes[] = {{800, 600}, {200000, 200000}, {Most, 600000}, {Most, Most}};
    const TCivil ut{2021, 1, 6, 7, 0};  // a waning half in the morning
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
        RecordingCanvas canvas;
        const TState s = SkyAt(ut, canvas, size.width, size.height);
        ASSERT_TRUE(s.Sky.Marks[static_cast<size_t>(TSkyBody::Moon)].Shown);
        size_t chords = 0;
        for (const auto& c : canvas.calls) {
            if (c.op == Op::LineTo && c.pen == RGBColor(236, 236, 218)) ++chords;
        }
        EXPECT_GT(chords, 0u);
        EXPECT_LE(chords, 8193u);
        EXPECT_GT(LitPart(canvas, s, JdFromCivil(ut)).TowardsSun, 0.2);
    }
}

TEST(SkyView, AClickOrZeroShowsTheFactsFromThePlace) {
    RecordingCanvas canvas;
    TState s = SkyAt({2020, 6, 21, 10, 0}, canvas);
    const TSkyMark& sun = s.Sky.Marks[static_cast<size_t>(TSkyBody::Sun)];
    const int32_t x = static_cast<int32_t>(sun.X) + 2, y = static_cast<int32_t>(sun.Y) - 1;
    PressOnSurface(s, TMouseButton::mbLeft, x, y, TPress::Single);
    ReleaseOnSurface(s, TMouseButton::mbLeft, x, y, T0, 500ms);
    EXPECT_TRUE(ClickDue(s, T0 + 1s));
    const std::string facts = Message(s);
    EXPECT_EQ(facts.substr(0, facts.find('\r')), "Slunce – Praha, 21. 6. 2020 11:00");
    EXPECT_NE(facts.find("Denní doba: den"), std::string::npos);

    // "0" tells the followed body's facts; the Earth's first moon is the Moon.
    Type(s, U"m0");
    EXPECT_EQ(Message(s), SkyFacts(TSkyBody::Mars, s.Date.MomentUt, DefaultPlace(), Cet, ",", TLanguage::Czech));
    Type(s, U"z1");
    EXPECT_EQ(Message(s), SkyFacts(TSkyBody::Moon, s.Date.MomentUt, DefaultPlace(), Cet, ",", TLanguage::Czech));
    // No drag turns the chart, and a click on the empty sky does nothing.
    const double angle = s.View.ProjAngle;
    PressOnSurface(s, TMouseButton::mbLeft, 10, 10, TPress::Single);
    MoveOnSurface(s, 200, 200, T0);
    ReleaseOnSurface(s, TMouseButton::mbLeft, 200, 200, T0, 500ms);
    EXPECT_EQ(s.View.ProjAngle, angle);
    EXPECT_FALSE(s.Click.Pending);
    // In the top view "0" tells the table's facts, as it always did.
    Type(s, U"o0");
    EXPECT_EQ(Message(s).substr(0, 6), "Země\r");
}

TEST(SkyView, TheFactsFromThePlace) {
    const double jd = JdFromCivil({2020, 12, 21, 17, 0});
    const TPlace praha = DefaultPlace();
    const std::string mars = SkyFacts(TSkyBody::Mars, jd, praha, Cet, ",", TLanguage::Czech);
    const THorizontal h = Horizontal(TSkyBody::Mars, jd, praha);
    const TRiseSet day = RiseTransitSet(TSkyBody::Mars, jd, praha, Cet);
    ASSERT_TRUE(day.Rise && day.Transit && day.Set);
    auto hhmm = [](double t) {
        const TCivil c = LocalCivil(t, Cet);
        char b[8];
        std::snprintf(b, sizeof b, "%02d:%02d", c.Hour, c.Minute);
        return std::string(b);
    };
    auto degrees = [](double v) {
        char b[16];
        std::snprintf(b, sizeof b, "%.1f°", v);
        std::string t = b;
        t.replace(t.find('.'), 1, ",");
        return t;
    };
    const TElongation e = Elongation(TSkyBody::Mars, jd);
    EXPECT_EQ(mars, "Mars – Praha, 21. 12. 2020 18:00\r"
                    "Výška: " + degrees(h.ApparentAltitude) + ", azimut: " + degrees(h.Azimuth) +
                        " (JV)\r"
                        "Východ: " + hhmm(*day.Rise) + ", kulminace: " + hhmm(*day.Transit) +
                        ", západ: " + hhmm(*day.Set) + "\r"
                        "Elongace: " + degrees(e.Degrees) + " východně od Slunce\r"
                        "Viditelnost: " + Visibility(TSkyBody::Mars, jd, praha, Cet, TLanguage::Czech) + "\r"
                        "Vzdálenost od Země: " +
                        [&] {
                            char b[16];
                            std::snprintf(b, sizeof b, "%.3f", Geocentric(TSkyBody::Mars, jd).DistanceAu);
                            std::string d = b;
                            d.replace(d.find('.'), 1, ",");
                            return d;
                        }() + " au\r");

    // The days without a rising or a setting, and the Moon's phase.
    const TPlace tromso{"Tromsø", 69.6492, 18.9553};
    const struct {
        TSkyBody body;
        TCivil ut;
        std::string_view line;
    } rows[] = {
        {TSkyBody::Sun, {2020, 12, 21, 11, 0}, "Polární noc, Slunce nevychází\r"},
        {TSkyBody::Sun, {2020, 6, 21, 11, 0}, "Polární den, Slunce nezapadá, kulminace: "},
        {TSkyBody::Moon, {2020, 12, 29, 23, 0}, "Fáze: úplněk, osvětleno 100 %\r"},
        // The instants (USNO: full moon 30. 12. 2020 03:28 UT, new moon 13. 1. 2021 05:00 UT),
        // shown to the minute begun.
        {TSkyBody::Moon, {2020, 12, 29, 23, 0}, "Příští úplněk: 30. 12. 2020 04:2"},
        {TSkyBody::Moon, {2020, 12, 29, 23, 0}, "Příští nov: 13. 1. 2021 0"},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(r.line);
        const std::string text =
            SkyFacts(r.body, JdFromCivil(r.ut), r.body == TSkyBody::Sun ? tromso : praha, Cet, ",", TLanguage::Czech);
        EXPECT_NE(text.find(r.line), std::string::npos) << text;
    }
}

TEST(SkyView, ThePlaceEntry) {
    const struct {
        std::u32string_view keys;  // typed after "g", then Enter unless it ends the entry
        bool enter;
        std::string_view place;    // the place afterwards
        bool open;                 // the entry still open
        std::string_view message;
    } rows[] = {
        {U"Brno", true, "Brno", false, "Místo pozorování: Brno"},
        {U"plzen", true, "Plzeň", false, "Místo pozorování: Plzeň"},
        {U"49.19,16.61", true, "49,19° s. š., 16,61° v. d.", false,
         "Místo pozorování: 49,19° s. š., 16,61° v. d."},
        {U"Brnox\b", true, "Brno", false, "Místo pozorování: Brno"},
        {U"Plzeňx\b", true, "Plzeň", false, "Místo pozorování: Plzeň"},
        {U"Plzeň\b\bn", true, "Praha", true, ""},  // "Plzn" is no place
        {U"Atlantida", true, "Praha", true, ""},
        {U"91,0", true, "Praha", true, ""},
        {U"Brno\x1b", false, "Praha", false, ""},
        {U"", true, "Praha", false, ""},
    };
    for (const auto& r : rows) {
        TState s = Started();
        SCOPED_TRACE(std::string(r.place));
        Type(s, U"g");
        EXPECT_TRUE(s.Sky.Entry.Open);
        for (const char32_t c : r.keys) {
            HandleKey(s, c == U'\b' ? Backspace : c == 0x1b ? Escape : Char(c), T0);
        }
        if (r.enter) HandleKey(s, Enter, T0);
        EXPECT_EQ(s.Sky.Place.Name, r.place);
        EXPECT_EQ(s.Sky.Entry.Open, r.open);
        EXPECT_FALSE(s.Sky.On);  // the "o" of "Brno" went into the entry
        if (r.open) {
            // Refused: the text stays to be mended, and the message says why.
            EXPECT_FALSE(s.Sky.Entry.Text.empty());
            EXPECT_NE(Message(s).find(Tr(TLanguage::Czech, BadPlaceText)), std::string::npos);
        } else {
            EXPECT_EQ(Message(s), r.message);
        }
    }
    // The entry takes no more than its limit, whole characters only; in the sky view the
    // place set is the sky's title.
    TState s = Started();
    Type(s, U"og");
    Type(s, std::u32string(100, U'ř'));
    EXPECT_EQ(s.Sky.Entry.Text.size(), PlaceEntryLimit);
    HandleKey(s, Escape, T0);
    Type(s, U"gBratislava");
    HandleKey(s, Enter, T0);
    EXPECT_EQ(Message(s), "Obloha – Bratislava");
    const TFrameKey bratislava = FrameKeyOf(s, T0);
    EXPECT_TRUE(SetPlaceText(s, "Košice"));
    EXPECT_FALSE(SetPlaceText(s, "nikde"));
    EXPECT_EQ(s.Sky.Place.Name, "Košice");
    EXPECT_FALSE(FrameKeyOf(s, T0) == bratislava);  // the chart is repainted for the place
    // What the desktop remembers reads back as the same place.
    for (const std::string_view text : {"Košice", "49.19,16.61", "-0.18, -78.47"}) {
        const std::optional<TPlace> place = ParsePlace(text);
        ASSERT_TRUE(place);
        const std::optional<TPlace> back = ParsePlace(PlaceText(*place));
        ASSERT_TRUE(back) << PlaceText(*place);
        EXPECT_EQ(back->Name, place->Name);
        EXPECT_NEAR(back->Latitude, place->Latitude, 1e-9);
        EXPECT_NEAR(back->Longitude, place->Longitude, 1e-9);
    }
}

// The page's place input: its UTF-8 text as typed into the entry afresh, then Enter; a byte
// that starts no character types nothing.
TEST(SkyView, ThePagesPlaceInput) {
    const struct {
        std::string_view text;
        std::string_view place;
        bool open;
    } rows[] = {
        {"Plzeň", "Plzeň", false},
        {" ÚSTÍ NAD LABEM ", "Ústí nad Labem", false},
        {"-33.87,151.21", "33,87° j. š., 151,21° v. d.", false},
        {"Br\xffno", "Brno", false},
        {"Plze\xc5", "Praha", true},  // a character cut short
        {"Atlantida", "Praha", true},
        {"", "Praha", false},
    };
    for (const auto& r : rows) {
        SCOPED_TRACE(std::string(r.place));
        TState s = Started();
        Type(s, U"gx");  // an entry already open loses what it held
        EnterPlaceText(s, r.text, T0);
        EXPECT_EQ(s.Sky.Place.Name, r.place);
        EXPECT_EQ(s.Sky.Entry.Open, r.open);
    }
}

// "Moje poloha": only the first answer to the question that waits counts; a found position
// is a place of free coordinates to a hundredth of a degree, and a refusal, a timeout or no
// positioning at all is a message.
TEST(SkyView, TheDevicesPosition) {
    TState s = Started();
    Type(s, U"gBr");
    const int32_t first = AskPosition(s, T0);
    EXPECT_FALSE(s.Sky.Entry.Open);
    EXPECT_EQ(Message(s), "Zjišťuji polohu…");
    const int32_t second = AskPosition(s, T0);
    EXPECT_NE(first, second);
    PositionFound(s, first, 10.0, 10.0, T0);  // the older question's answer
    EXPECT_EQ(s.Sky.Place.Name, "Praha");
    PositionFound(s, second, 49.195061, 16.606836, T0);
    EXPECT_EQ(s.Sky.Place.Name, "49,2° s. š., 16,61° v. d.");
    EXPECT_DOUBLE_EQ(s.Sky.Place.Latitude, 49.2);
    EXPECT_EQ(Message(s), "Místo pozorování: 49,2° s. š., 16,61° v. d.");
    PositionFailed(s, second, TPositionFailure::Timeout, T0);  // answered already
    EXPECT_EQ(Message(s), "Místo pozorování: 49,2° s. š., 16,61° v. d.");

    const struct {
        TPositionFailure why;
        std::string_view message;
    } failures[] = {
        {TPositionFailure::NoPositioning, "Poloha nezjištěna: tento prohlížeč ji nesděluje"},
        {TPositionFailure::Refused, "Poloha nezjištěna: prohlížeč ji stránce nepovolil"},
        {TPositionFailure::Unavailable, "Poloha nezjištěna: zařízení ji teď nezná"},
        {TPositionFailure::Timeout, "Poloha nezjištěna: odpověď nepřišla včas"},
    };
    for (const auto& f : failures) {
        SCOPED_TRACE(std::string(f.message));
        TState t = Started();
        const int32_t q = AskPosition(t, T0);
        PositionFailed(t, q, f.why, T0);
        EXPECT_EQ(Message(t), f.message);
        EXPECT_EQ(t.Sky.Place.Name, "Praha");
        PositionFound(t, q, 50.0, 14.0, T0);  // too late
        EXPECT_EQ(t.Sky.Place.Name, "Praha");
    }
    // A position off the Earth, or none at all, is one the device does not know.
    for (const double latitude : {91.0, std::nan(""), 1e308}) {
        TState t = Started();
        PositionFound(t, AskPosition(t, T0), latitude, 14.0, T0);
        EXPECT_EQ(Message(t), "Poloha nezjištěna: zařízení ji teď nezná");
        EXPECT_EQ(t.Sky.PositionAsked, 0);
    }
    // In the sky view, the place found is the sky's title.
    TState t = Started();
    Type(t, U"o");
    PositionFound(t, AskPosition(t, T0), -0.184, -78.467, T0);
    EXPECT_EQ(Message(t), "Obloha – 0,18° j. š., 78,47° z. d.");
}

}  // namespace
