// Name labels: placed by priority, never overlapping, none for a hidden body.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "form.h"
#include "keyboard.h"
#include "labels.h"
#include "painter.h"
#include "recording_canvas.h"
#include "state.h"

namespace {

using Op = RecordingCanvas::Op;
const TTime T0 = TTime{} + std::chrono::hours(1);

std::string NameOf(const TState& s, const TLabel& l) {
    const auto& b = l.Body.Kind == TBodyRef::TKind::Moon
                        ? static_cast<const TPlanet&>(s.Moons[static_cast<size_t>(l.Body.Index)])
                        : s.Planets[static_cast<size_t>(l.Body.Index)];
    return std::string(b.Name);
}

std::vector<std::string> Names(const TState& s, const TLabels& labels) {
    std::vector<std::string> out;
    for (size_t i = 0; i < labels.Count; ++i) out.push_back(NameOf(s, labels.Items[i]));
    return out;
}

// The real table with a seed, a scale and a followed body, stepped once so the follow rule
// has placed the origin.
TState Real(uint32_t seed, double scale, std::u32string_view keys, int32_t w = 1280,
            int32_t h = 800) {
    TState s;
    std::mt19937 random(seed);
    FormCreate(s, random);
    FormResize(s, w, h);
    for (char32_t k : keys) FormKeyPress(s, k, T0);
    s.View.ProjScale = scale;
    RebuildViewMatrix(s.View);
    StepFrame(s);
    return s;
}

// Over crowded and sparse scenes of the real table: no two labels share a pixel, each body
// is labelled at most once, and the painted labels are exactly the placed ones.
TEST(Labels, NeverOverlapInCrowdedOrSparseScenes) {
    const double scales[] = {1e-9, 1e-7, 1e-6, 0.000133, 0.001, -0.000133};
    const std::u32string_view follows[] = {U"", U"z", U"j", U"a", U"p"};
    for (uint32_t seed = 1; seed <= 12; ++seed) {
        for (const double scale : scales) {
            for (const auto keys : follows) {
                SCOPED_TRACE("seed " + std::to_string(seed) + " scale " + std::to_string(scale) +
                             " keys " + std::to_string(keys.size()));
                TState s = Real(seed, scale, keys);
                RecordingCanvas canvas;
                const TLabels labels = PlaceLabels(s, canvas);
                for (size_t i = 0; i < labels.Count; ++i) {
                    for (size_t k = i + 1; k < labels.Count; ++k) {
                        EXPECT_FALSE(Overlap(labels.Items[i], labels.Items[k]))
                            << NameOf(s, labels.Items[i]) << " / " << NameOf(s, labels.Items[k]);
                        EXPECT_FALSE(labels.Items[i].Body == labels.Items[k].Body);
                    }
                }
                PaintLabels(canvas, s);
                std::vector<std::string> painted;
                for (const auto& c : canvas.Only(Op::TextOut)) painted.push_back(c.text);
                EXPECT_EQ(painted, Names(s, labels));
            }
        }
    }
}

TEST(Labels, ZoomedFarOutOnlyTheSunAndTheFollowedBodyKeepTheirs) {
    EXPECT_EQ(Names(Real(5, 1e-8, U""), PlaceLabels(Real(5, 1e-8, U""), RecordingCanvas{})),
              (std::vector<std::string>{"Slunce"}));
    // The followed body comes first; the Sun's label would lie on top of it.
    const TState followed = Real(5, 1e-8, U"z");
    const auto names = Names(followed, PlaceLabels(followed, RecordingCanvas{}));
    ASSERT_FALSE(names.empty());
    EXPECT_EQ(names[0], "Země");
    for (const auto& n : names) EXPECT_TRUE(n == "Země" || n == "Slunce") << n;
}

// Close to Jupiter its moons are named too; at the start view the planets keep theirs.
TEST(Labels, MoonsAreLabelledWhereThereIsRoom) {
    int moonLabels = 0;
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        const TState s = Real(seed, 0.00005, U"j");
        for (const auto& n : Names(s, PlaceLabels(s, RecordingCanvas{}))) {
            if (n == "Io" || n == "Europa" || n == "Ganymed" || n == "Kallisto") ++moonLabels;
        }
    }
    EXPECT_GE(moonLabels, 6 * 3) << "most of the four moons in six scenes";

    const TState start = Real(5, 0.000133, U"");
    const auto names = Names(start, PlaceLabels(start, RecordingCanvas{}));
    EXPECT_EQ(names.front(), "Slunce");
    int inner = 0;
    for (const char* planet : {"Merkur", "Venuše", "Země", "Mars"}) {
        inner += std::find(names.begin(), names.end(), planet) != names.end() ? 1 : 0;
    }
    EXPECT_GE(inner, 3) << ::testing::PrintToString(names);
}

// Priority, and the hidden rule, on a hand-made scene: the origin at the top left corner.
TEST(Labels, PriorityDecidesAndHiddenBodiesGetNone) {
    TState s = Real(1, 0.000133, U"");
    s.View.OriginX = 0;
    s.View.OriginY = 0;
    for (auto& p : s.Planets) p.Projected = {0, 0, -10000, -10000, 1};
    for (auto& m : s.Moons) m.Projected = {0, 0, -10000, -20000, 1};
    // Mars and Jupiter side by side, their labels on one line: Jupiter is larger and wins.
    s.Planets[4].Projected = {0, 0, 100, 100, 2};
    s.Planets[5].Projected = {0, 0, 110, 100, 2};
    // Io in front of nothing, far from the rest; Europa behind Jupiter's second half.
    s.Moons[1].Projected = {0, 0, 400, 400, 2};
    s.Moons[2].Projected = {0, 0, 110, 99, 1};
    s.Planets[0].Projected = {0, 0, 600, 300, 10};
    RecordingCanvas canvas;
    auto names = Names(s, PlaceLabels(s, canvas));
    EXPECT_EQ(names, (std::vector<std::string>{"Slunce", "Jupiter", "Io"}));

    // Following Mars puts it first, so Jupiter's label goes.
    s.CentreName = "Mars";
    names = Names(s, PlaceLabels(s, canvas));
    EXPECT_EQ(names, (std::vector<std::string>{"Mars", "Slunce", "Io"}));
}

}  // namespace
