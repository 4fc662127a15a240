#include "labels.h"

#include <algorithm>

#include "canvas.h"
#include "info.h"
#include "lookup.h"
#include "state.h"

namespace {

// Beside the disc: this many pixels right of its edge, and this many above its centre.
constexpr int64_t LabelGap = 4;
constexpr int64_t LabelRise = 6;

const TPlanet& Record(const TState& s, TBodyRef b) {
    if (b.Kind == TBodyRef::TKind::Moon) return s.Moons[static_cast<size_t>(b.Index)];
    return s.Planets[static_cast<size_t>(b.Index)];
}

// Too dark to read as text on black: blue, navy, maroon and purple.
bool IsDark(TColor c) { return 299 * RedOf(c) + 587 * GreenOf(c) + 114 * BlueOf(c) < 60000; }

// The bodies in order of priority, each once.
struct TCandidates {
    std::array<TBodyRef, PlanetCount + MoonCount> Items{};
    size_t Count = 0;
    void Add(TBodyRef b) {
        for (size_t i = 0; i < Count; ++i) {
            if (Items[i] == b) return;
        }
        Items[Count++] = b;
    }
};

// Indices 0..n-1 from the largest Size down; equal sizes keep table order.
template <typename Table>
std::array<int32_t, std::tuple_size_v<Table>> BySize(const Table& table) {
    std::array<int32_t, std::tuple_size_v<Table>> order{};
    for (size_t i = 0; i < order.size(); ++i) {
        size_t j = i;
        while (j > 0 && table[static_cast<size_t>(order[j - 1])].Size < table[i].Size) {
            order[j] = order[j - 1];
            --j;
        }
        order[j] = static_cast<int32_t>(i);
    }
    return order;
}

TCandidates Candidates(const TState& s, int32_t followed) {
    TCandidates c;
    if (followed >= 0) c.Add({TBodyRef::TKind::Planet, followed});
    c.Add({TBodyRef::TKind::Planet, 0});
    for (const int32_t p : BySize(s.Planets)) c.Add({TBodyRef::TKind::Planet, p});
    for (const int32_t m : BySize(s.Moons)) c.Add({TBodyRef::TKind::Moon, m});
    return c;
}

}  // namespace

bool Overlap(const TLabel& a, const TLabel& b) {
    return a.X < AddSaturated(b.X, b.Width) && b.X < AddSaturated(a.X, a.Width) &&
           a.Y < AddSaturated(b.Y, b.Height) && b.Y < AddSaturated(a.Y, a.Height);
}

TLabels PlaceLabels(const TState& s, const TCanvas& canvas) {
    const int32_t followed = FollowedPlanet(s);
    const TCandidates candidates = Candidates(s, followed);
    TLabels out;
    for (size_t i = 0; i < candidates.Count; ++i) {
        const TBodyRef body = candidates.Items[i];
        const TPlanet& b = Record(s, body);
        int64_t x = 0;
        int64_t y = 0;
        BodyCentre(s, body, x, y);
        const bool isFollowed = body.Kind == TBodyRef::TKind::Planet && body.Index == followed;
        if (!isFollowed && !(BodyAt(s, x, y) == body)) continue;
        const int64_t r = AbsSaturated(b.Projected.Radius);
        const int64_t width = canvas.TextWidth(Tr(s.Language, b.NameText));
        const int64_t height = canvas.TextHeight();
        // Wholly on the free surface, backing included: right of the disc, else left of it,
        // moved down from the top edge or up from the status line if need be; a label that
        // fits nowhere beside its disc is left out rather than cut.
        const int64_t m = TextBackingMargin;
        const int64_t right = int64_t{s.SurfaceWidth} - s.Touch.RightInset - m;
        const int64_t bottom =
            (s.Status.Rows > 0 ? s.Status.Top - m
                               : int64_t{s.SurfaceHeight} - s.Touch.BottomInset) - m;
        int64_t lx = AddSaturated(AddSaturated(x, r), LabelGap);
        if (AddSaturated(lx, width) > right)
            lx = AddSaturated(AddSaturated(x, -AddSaturated(r, LabelGap)), -width);
        int64_t ly = AddSaturated(y, -ScaledTextLength(canvas, LabelRise));
        ly = std::max(ly, m);
        ly = std::min(ly, bottom - height);
        if (lx < m || AddSaturated(lx, width) > right || ly < m || ly + height > bottom) continue;
        const TLabel label{body, lx, ly, width, height};
        // Apart by their backings too.
        const TLabel grown{body, lx - m, ly - m, width + 2 * m, height + 2 * m};
        bool free = true;
        for (size_t k = 0; k < out.Count && free; ++k) free = !Overlap(grown, out.Items[k]);
        if (free) out.Items[out.Count++] = label;
    }
    return out;
}

void PaintLabels(TCanvas& canvas, const TState& s) {
    const TLabels labels = PlaceLabels(s, canvas);
    // The backings first, so that no backing covers a label placed before it.
    for (size_t i = 0; i < labels.Count; ++i) {
        const TLabel& l = labels.Items[i];
        PaintTextBacking(canvas, l.X, l.Y, l.Width);
    }
    canvas.SetBrushStyle(TBrushStyle::bsClear);
    for (size_t i = 0; i < labels.Count; ++i) {
        const TLabel& l = labels.Items[i];
        const TPlanet& b = Record(s, l.Body);
        canvas.SetFontColor(IsDark(b.Color) ? clWhite : b.Color);
        canvas.TextOut(l.X, l.Y, Tr(s.Language, b.NameText));
    }
}
