// Damage from recorded frames: which entries differ between two frames, and that the damage
// covers every pixel they can touch while leaving the rest of the surface alone.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "damage.h"
#include "displaylist.h"
#include "form.h"
#include "info.h"
#include "keyboard.h"
#include "mouse.h"
#include "recorder.h"
#include "state.h"
#include "trans3d.h"

namespace {

using namespace std::chrono_literals;

// Text as a 6 x 13 pixel box per byte.
TTextExtent Measure(std::string_view text) {
    return {0, 0, static_cast<int32_t>(6 * text.size()), 13};
}

enum class Expect { Nothing, Everything, Scroll, Damage };

struct Case {
    const char* name;
    std::function<void(TState&, TTime&)> change;
    Expect expect;
    // With Expect::Damage: the entries that must differ, by kind and colour (the brush of a
    // shape, the pen of a line, the font of a text); nothing else may.
    std::function<bool(const TState&, const TDisplayList&, size_t)> mayDiffer = nullptr;
    int32_t width = 1280;
    int32_t height = 800;
};

struct Frames {
    TState s;
    TTime now = TTime{} + 10h;
    TDisplayList before;
    TDisplayList after;
    TDamage damage;
};

// A paused program, its about text gone.
void Start(Frames& f, int32_t width = 1280, int32_t height = 800) {
    std::mt19937 random(7);
    FormCreate(f.s, random);
    FormResize(f.s, width, height);
    FormPaint(f.s, f.now);
    f.now += 6s;
    f.s.Running = false;
    StepFrame(f.s);
}

void Record(Frames& f, TDisplayList& list, const TDisplayList* previous) {
    StepFrame(f.s);
    RecordFrame(list, f.s, f.now, 1920, 1080, Measure, previous);
}

// Entry i is one of the half discs of planet p or lies between them: a moon or a moon's ring.
bool OfPlanetSystem(const TState& s, const TDisplayList& list, size_t i, int32_t p) {
    const TColor color = s.Planets[static_cast<size_t>(p)].Color;
    std::vector<size_t> discs;
    for (size_t k = 0; k < list.Entries.size(); ++k) {
        if (list.Entries[k].Kind == TDrawKind::Pie && list.Entries[k].Brush == color) {
            discs.push_back(k);
        }
    }
    return discs.size() == 2 && i >= discs[0] && i <= discs[1];
}

// A text, or the black backing it stands on.
bool IsText(const TState&, const TDisplayList& list, size_t i) {
    const TDrawEntry& e = list.Entries[i];
    return e.Kind == TDrawKind::Text || (e.Kind == TDrawKind::Rectangle && e.Pen == clBlack &&
                                         e.Brush == clBlack && e.Style == TBrushStyle::bsSolid);
}

// The indices where the two lists differ.
std::vector<size_t> Differing(const TDisplayList& a, const TDisplayList& b) {
    std::vector<size_t> out;
    const size_t n = std::max(a.Entries.size(), b.Entries.size());
    for (size_t i = 0; i < n; ++i) {
        if (i >= a.Entries.size() || i >= b.Entries.size() || !a.SameEntry(i, b, i)) {
            out.push_back(i);
        }
    }
    return out;
}

void CheckCovered(const TDisplayList& list, const TDrawEntry& e, const TDamage& damage) {
    std::vector<TPixelRect> boxes;
    AddEntryBoxes(list, e, boxes);
    for (const TPixelRect& b : boxes) EXPECT_TRUE(RectsCover(damage.Rects, b));
}

}  // namespace

TEST(Damage, FromTheDifferencesBetweenTwoFrames) {
    const Case cases[] = {
        {"nothing changed", [](TState&, TTime& now) { now += 50ms; }, Expect::Nothing},
        {"one planet moved",
         [](TState& s, TTime&) { s.Planets[3].Angle = NormalizeAngle(s.Planets[3].Angle + 3); },
         Expect::Damage,
         [](const TState& s, const TDisplayList& l, size_t i) {
             return OfPlanetSystem(s, l, i, 3);
         }},
        {"Jupiter and its four moons moved",
         [](TState& s, TTime&) { s.Planets[5].Angle = NormalizeAngle(s.Planets[5].Angle + 1); },
         Expect::Damage,
         [](const TState& s, const TDisplayList& l, size_t i) {
             return OfPlanetSystem(s, l, i, 5);
         },
         4800, 4800},
        {"message posted", [](TState& s, TTime& now) { ShowAbout(s.Info, now); }, Expect::Damage,
         IsText},
        {"labels on", [](TState& s, TTime&) { s.ShowLabels = true; }, Expect::Damage, IsText},
        {"orbits off", [](TState& s, TTime&) { s.ShowOrbits = false; }, Expect::Everything},
        {"zoom", [](TState& s, TTime& now) { pbPlochaMouseWheel(s, 1.0, now); },
         Expect::Everything},
        {"origin moved",
         [](TState& s, TTime& now) {
             pbPlochaMouseDown(s, TMouseButton::mbRight, 100, 100);
             pbPlochaMouseMove(s, 101, 100, now);
             pbPlochaMouseUp(s);
         },
         Expect::Scroll},
        {"resized", [](TState& s, TTime&) { FormResize(s, 1281, 800); }, Expect::Everything},
        {"following Earth", [](TState& s, TTime& now) { FormKeyPress(s, U'z', now); },
         Expect::Scroll},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Frames f;
        Start(f, c.width, c.height);
        Record(f, f.before, nullptr);
        c.change(f.s, f.now);
        Record(f, f.after, &f.before);
        ComputeDamage(&f.before, f.after, f.damage);
        switch (c.expect) {
            case Expect::Nothing:
                EXPECT_TRUE(f.damage.None());
                break;
            case Expect::Everything:
                EXPECT_TRUE(f.damage.Everything);
                break;
            case Expect::Scroll:
                // Only the origin moved: the surface moves by its step, the rest is damage.
                EXPECT_FALSE(f.damage.Everything);
                EXPECT_TRUE(f.damage.Scrolls());
                EXPECT_EQ(f.damage.ScrollX, f.after.Basis.OriginX - f.before.Basis.OriginX);
                EXPECT_EQ(f.damage.ScrollY, f.after.Basis.OriginY - f.before.Basis.OriginY);
                break;
            case Expect::Damage: {
                ASSERT_FALSE(f.damage.Everything);
                ASSERT_FALSE(f.damage.None());
                const std::vector<size_t> differ = Differing(f.before, f.after);
                ASSERT_FALSE(differ.empty());
                for (size_t i : differ) {
                    for (const TDisplayList* list : {&f.before, &f.after}) {
                        if (i >= list->Entries.size()) continue;
                        EXPECT_TRUE(c.mayDiffer(f.s, *list, i)) << "entry " << i;
                        CheckCovered(*list, list->Entries[i], f.damage);
                    }
                }
                // The Sun stands still: its centre is repainted only where a changed entry
                // lies over it.
                const int32_t x = SaturateToInt32(f.s.View.OriginX);
                const int32_t y = SaturateToInt32(f.s.View.OriginY);
                const TPixelRect sun{x, y, x + 1, y + 1};
                EXPECT_FALSE(RectsCover(f.damage.Rects, sun));
                break;
            }
        }
    }
}

TEST(Damage, MessageExpiringDamagesItsTextOnly) {
    Frames f;
    Start(f);
    ShowAbout(f.s.Info, f.now);
    Record(f, f.before, nullptr);
    f.now += 5s;
    Record(f, f.after, &f.before);
    ComputeDamage(&f.before, f.after, f.damage);
    ASSERT_FALSE(f.damage.None());
    ASSERT_FALSE(f.damage.Everything);
    for (size_t i : Differing(f.before, f.after)) {
        ASSERT_LT(i, f.before.Entries.size());
        EXPECT_TRUE(IsText(f.s, f.before, i));
        CheckCovered(f.before, f.before.Entries[i], f.damage);
    }
    // Three lines of at most 50 bytes from (10, 10), 15 pixels apart, on their backings.
    for (const TPixelRect& r : f.damage.Rects) {
        EXPECT_GE(r.Left, 0);
        EXPECT_LE(r.Right, 10 + 6 * 50 + 2 + TextBackingMargin);
        EXPECT_LE(r.Bottom, 10 + 2 * 15 + 13 + 2 + TextBackingMargin);
    }
}

TEST(Damage, DrawOrderSwapDamagesBothPlanets) {
    Frames f;
    Start(f);
    // Pluto goes round until it passes a neighbour in the painting order: its world x runs
    // through everyone else's.
    Record(f, f.before, nullptr);
    bool swapped = false;
    for (int step = 0; step < 720 && !swapped; ++step) {
        const auto order = f.s.DrawOrder;
        f.s.Planets[9].Angle = NormalizeAngle(f.s.Planets[9].Angle + 0.5);
        Record(f, f.after, &f.before);
        swapped = order != f.s.DrawOrder;
        if (!swapped) std::swap(f.before, f.after);
    }
    ASSERT_TRUE(swapped);
    ComputeDamage(&f.before, f.after, f.damage);
    ASSERT_FALSE(f.damage.Everything);
    // Pluto and the planet it passed: their half discs, in both lists, and everything between.
    std::vector<TColor> discs;
    for (size_t i : Differing(f.before, f.after)) {
        for (const TDisplayList* list : {&f.before, &f.after}) {
            const TDrawEntry& e = list->Entries[i];
            if (e.Kind == TDrawKind::Pie) discs.push_back(e.Brush);
            CheckCovered(*list, e, f.damage);
        }
    }
    std::sort(discs.begin(), discs.end());
    discs.erase(std::unique(discs.begin(), discs.end()), discs.end());
    ASSERT_EQ(discs.size(), 2u);
    EXPECT_EQ(std::count(discs.begin(), discs.end(), f.s.Planets[9].Color), 1);
}

TEST(Damage, BodyMovingWhollyOffTheSurfaceDamagesNothing) {
    Frames f;
    Start(f, 160, 120);  // Pluto and its ring lie far outside
    Record(f, f.before, nullptr);
    f.s.Planets[9].Angle = NormalizeAngle(f.s.Planets[9].Angle + 5);
    Record(f, f.after, &f.before);
    ASSERT_FALSE(Differing(f.before, f.after).empty());
    ComputeDamage(&f.before, f.after, f.damage);
    EXPECT_TRUE(f.damage.None());
}

TEST(Damage, MoreThanHalfTheSurfaceIsEverything) {
    Frames f;
    Start(f, 200, 150);
    Record(f, f.before, nullptr);
    std::string lines(40, 'x');
    for (int i = 0; i < 7; ++i) lines += '\r' + std::string(40, 'y');
    SetInfo(f.s.Info, lines, f.now);
    Record(f, f.after, &f.before);
    ComputeDamage(&f.before, f.after, f.damage);
    EXPECT_TRUE(f.damage.Everything);
}

// Where the surface is not moved, a followed body's frame is diffed in place: partial damage,
// no move, less than half the surface.
TEST(Damage, AFollowedBodyInPlaceDamagesWhatMoved) {
    for (const char32_t body : {U'z', U'j'}) {
        SCOPED_TRACE(static_cast<char>(body));
        Frames f;
        Start(f, 1920, 1080);
        FormKeyPress(f.s, body, f.now);
        Record(f, f.before, nullptr);
        f.s.Planets[3].Angle = NormalizeAngle(f.s.Planets[3].Angle + 0.2);
        f.s.Planets[5].Angle = NormalizeAngle(f.s.Planets[5].Angle + 0.05);
        Record(f, f.after, &f.before);
        ASSERT_TRUE(f.before.Basis.OriginX != f.after.Basis.OriginX ||
                    f.before.Basis.OriginY != f.after.Basis.OriginY);
        TDamageOptions inPlace;
        inPlace.Scroll = false;
        ComputeDamage(&f.before, f.after, f.damage, inPlace);
        // Damage past half the surface would have repainted everything.
        ASSERT_FALSE(f.damage.Everything);
        EXPECT_FALSE(f.damage.Scrolls());
        ASSERT_FALSE(f.damage.Rects.empty());
    }
}

// A followed planet's ring changed in one point (rounded anew around it) damages the segments at
// that point, their neighbours and the ends where the ring closes; not the far side.
TEST(Damage, ARingChangedInOnePointDamagesItsSegmentsThere) {
    TDisplayList shown;
    TDisplayList next;
    for (TDisplayList* list : {&shown, &next}) {
        list->Basis.Width = 1920;
        list->Basis.Height = 1080;
        TRecordingCanvas canvas(*list, 1920, 1080, 0, 0, Measure, nullptr);
        canvas.SetPenColor(clGray);
        for (int k = 0; k <= 30; ++k) {
            const double a = 2 * std::numbers::pi * (k % 30) / 30;
            int64_t x = 960 + std::lround(600 * std::cos(a));
            const int64_t y = 540 + std::lround(300 * std::sin(a));
            if (list == &next && k == 8) ++x;
            if (k == 0) {
                canvas.MoveTo(x, y);
            } else {
                canvas.LineTo(x, y);
            }
        }
        canvas.EndLines();
    }
    // The origin moved: the planet is followed, its ring rounded anew around it.
    next.Basis.OriginX = shown.Basis.OriginX + 3;
    TDamage damage;
    TDamageOptions inPlace;
    inPlace.Scroll = false;
    ComputeDamage(&shown, next, damage, inPlace);
    ASSERT_FALSE(damage.Everything);
    const auto point = [](int k) {
        const double a = 2 * std::numbers::pi * k / 30;
        const int32_t x = static_cast<int32_t>(960 + std::lround(600 * std::cos(a)));
        const int32_t y = static_cast<int32_t>(540 + std::lround(300 * std::sin(a)));
        return TPixelRect{x, y, x + 1, y + 1};
    };
    for (int k : {7, 8, 9, 0}) EXPECT_TRUE(RectsCover(damage.Rects, point(k))) << k;
    EXPECT_FALSE(RectsCover(damage.Rects, point(20)));
}

// The largest surface moved by nearly its size, with a shape that covers it changed: the
// strips that came into view and the shape's boxes sum to more than 64 bits hold, and the
// damage is everything (found by the core fuzzer, where the sum overflowed).
TEST(Damage, TheLargestMovesOfTheLargestSurfaceAreEverything) {
    constexpr int32_t Most = std::numeric_limits<int32_t>::max();
    const struct {
        int32_t dx, dy;
    } moves[] = {{Most - 1, Most - 1}, {Most - 1, 0}, {0, -(Most - 1)}, {-(Most - 1), Most - 1}};
    for (const auto& move : moves) {
        SCOPED_TRACE(std::to_string(move.dx) + ", " + std::to_string(move.dy));
        TDisplayList shown;
        TDisplayList next;
        for (TDisplayList* list : {&shown, &next}) {
            list->Basis.Width = Most;
            list->Basis.Height = Most;
            TRecordingCanvas canvas(*list, Most, Most, 0, 0, Measure, nullptr);
            canvas.SetBrushStyle(TBrushStyle::bsSolid);
            if (list == &shown) {
                canvas.Rectangle(0, 0, Most, Most);
            } else {
                canvas.Ellipse(0, 0, Most, Most);
            }
        }
        next.Basis.OriginX = move.dx;
        next.Basis.OriginY = move.dy;
        TDamage damage;
        ComputeDamage(&shown, next, damage);
        EXPECT_TRUE(damage.Everything);
    }
}

TEST(MergeRects, CoversEveryBoxWithinTheLimit) {
    std::mt19937 random(3);
    for (int round = 0; round < 50; ++round) {
        std::vector<TPixelRect> boxes;
        const int n = 1 + static_cast<int>(random() % 120);
        for (int i = 0; i < n; ++i) {
            const int32_t x = static_cast<int32_t>(random() % 1900);
            const int32_t y = static_cast<int32_t>(random() % 1060);
            boxes.push_back({x, y, x + 1 + static_cast<int32_t>(random() % 60),
                             y + 1 + static_cast<int32_t>(random() % 40)});
        }
        std::vector<TPixelRect> merged = boxes;
        MergeRects(merged, 24);
        EXPECT_LE(merged.size(), 24u);
        for (const TPixelRect& b : boxes) ASSERT_TRUE(RectsCover(merged, b));
    }
}

// Fitted rectangles cover every box, lie on the surface, do not overlap when taken from the
// grid, and keep to the limit: few boxes or many, small or long and thin, on small surfaces and
// on one too wide for a grid of the first cells.
TEST(FitRects, CoverEveryBoxOnTheSurfaceWithinTheLimit) {
    struct Case {
        int32_t width, height;
        int boxes;
        int32_t most;  // a box's largest side
        size_t maxRects;
    };
    const Case cases[] = {
        {1920, 1080, 10, 60, 160}, {1920, 1080, 300, 40, 160}, {1920, 1080, 600, 400, 24},
        {100, 80, 40, 30, 4},      {7, 5, 20, 3, 160},         {1 << 30, 1000, 200, 1 << 20, 50},
    };
    std::mt19937 random(5);
    TRectScratch scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << ", " << c.boxes);
        for (int round = 0; round < 20; ++round) {
            std::vector<TPixelRect> boxes;
            for (int i = 0; i < c.boxes; ++i) {
                const int32_t x = static_cast<int32_t>(random() % static_cast<uint32_t>(c.width));
                const int32_t y = static_cast<int32_t>(random() % static_cast<uint32_t>(c.height));
                const int32_t w =
                    1 + static_cast<int32_t>(random() % static_cast<uint32_t>(c.most));
                const int32_t h =
                    1 + static_cast<int32_t>(random() % static_cast<uint32_t>(c.most));
                boxes.push_back({x, y, std::min(c.width, x + w), std::min(c.height, y + h)});
            }
            std::vector<TPixelRect> rects = boxes;
            FitRects(rects, c.width, c.height, c.maxRects, scratch);
            EXPECT_LE(rects.size(), c.maxRects);
            for (const TPixelRect& r : rects) {
                ASSERT_FALSE(r.Empty());
                ASSERT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= c.width &&
                            r.Bottom <= c.height);
            }
            for (const TPixelRect& b : boxes) ASSERT_TRUE(RectsCover(rects, b));
            std::vector<TPixelRect> tiles;
            TileRects(boxes, c.width, c.height, std::max(32, c.width / 512), tiles, scratch);
            for (size_t i = 0; i < tiles.size(); ++i) {
                for (size_t j = i + 1; j < tiles.size(); ++j) {
                    ASSERT_FALSE(tiles[i].Intersects(tiles[j]));
                }
            }
            for (const TPixelRect& b : boxes) ASSERT_TRUE(RectsCover(tiles, b));
        }
    }
}

// A level line across a row of cells that meets a line crossing the row is repainted as two
// rectangles, not as the box both span; the level line alone stays one.
TEST(TileRects, CutARunWhereOneRectangleWouldRepaintFarMore) {
    std::vector<TPixelRect> boxes;
    for (int32_t x = 0; x < 960; x += 32) boxes.push_back({x, 100, x + 34, 104});
    TRectScratch scratch;
    std::vector<TPixelRect> tiles;
    TileRects(boxes, 1920, 1080, 96, tiles, scratch);
    EXPECT_EQ(tiles.size(), 1u);
    boxes.push_back({990, 96, 994, 192});
    TileRects(boxes, 1920, 1080, 96, tiles, scratch);
    int64_t area = 0;
    for (const TPixelRect& r : tiles) area += r.Area();
    EXPECT_EQ(tiles.size(), 2u);
    EXPECT_LT(area, 994 * 96 / 4);
    for (const TPixelRect& b : boxes) EXPECT_TRUE(RectsCover(tiles, b));
}

TEST(SegmentBox, HoldsTheEndsAndStaysOnTheSurfaceAtAnyCoordinates) {
    const int64_t big = INT64_MAX;
    const TPixelRect cross = SegmentBox({-big, 50}, {big, 50}, 100, 80);
    EXPECT_EQ(cross.Left, 0);
    EXPECT_EQ(cross.Right, 100);
    EXPECT_LE(cross.Top, 50);
    EXPECT_GT(cross.Bottom, 50);
    EXPECT_TRUE(SegmentBox({-big, -big}, {-big + 1, -big}, 100, 80).Empty());
    const TPixelRect dot = SegmentBox({10, 20}, {10, 20}, 100, 80);
    EXPECT_TRUE(RectsCover(std::vector{dot}, {10, 20, 11, 21}));
}

// A box moved by a step stays on the surface, also where a side and the step together pass the
// largest 32-bit number (a surface that wide, followed with a long step).
TEST(MovedWithin, CutsToTheSurfaceWithoutOverflow) {
    constexpr int32_t Wide = INT32_MAX;
    struct Case {
        TPixelRect box;
        int32_t dx, dy, width, height;
        TPixelRect expected;
    };
    const Case cases[] = {
        {{10, 10, 20, 20}, 5, -3, 100, 100, {15, 7, 25, 17}},
        {{90, 0, 100, 10}, 5, 0, 100, 100, {95, 0, 100, 10}},
        {{0, 0, 10, 10}, -20, 0, 100, 100, {}},
        {{2113936104, 0, 2113936200, 10}, 1056890803, 0, Wide, 100, {}},
        {{2113936104, 0, 2113936200, 10}, -1056890803, 0, Wide, 100,
         {1057045301, 0, 1057045397, 10}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MovedWithin(c.box, c.dx, c.dy, c.width, c.height), c.expected)
            << c.box.Left << " moved by " << c.dx;
    }
}
