#pragma once

// What the core fuzzer checks of every paint: the frame's entries, where its shapes land, what
// a platform's backend is handed when the frame is replayed, and the message shown.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <string_view>
#include <vector>

#include "bodies.h"
#include "clipcanvas.h"
#include "displaylist.h"
#include "info.h"
#include "invariants.h"
#include "state.h"

NO_FUZZER_COVERAGE inline bool IsValidUtf8(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = 0;
        if (c < 0x80) {
            extra = 0;
        } else if ((c & 0xE0) == 0xC0 && c >= 0xC2) {
            extra = 1;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
        } else if ((c & 0xF8) == 0xF0 && c <= 0xF4) {
            extra = 3;
        } else {
            return false;
        }
        if (extra > 0 && i + extra >= text.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        }
        i += extra + 1;
    }
    return true;
}

[[noreturn]] inline void Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
    std::abort();
}

inline constexpr int64_t Int64Max = std::numeric_limits<int64_t>::max();
inline constexpr int64_t Int64Min = std::numeric_limits<int64_t>::min();

// What a real backend would choke on: text that is not UTF-8 or still holds a line break, a
// half disc whose radii miss its centre line.
NO_FUZZER_COVERAGE inline void CheckEntries(const TDisplayList& list) {
    for (const TDrawEntry& e : list.Entries) {
        if (e.Kind == TDrawKind::Text) {
            const std::string_view text = list.TextOf(e);
            if (!IsValidUtf8(text)) Fail("text is not UTF-8:", std::string(text));
            if (text.find(InfoLineBreak) != std::string_view::npos) {
                Fail("text still holds a line break:", std::string(text));
            }
        }
        if (e.Kind == TDrawKind::Pie) {
            const int64_t* c = e.Coords;
            // The radius points lie on the box's middle line, at its two ends.
            if (c[5] != c[7] ||
                !((c[4] == c[0] && c[6] == c[2]) || (c[4] == c[2] && c[6] == c[0]))) {
                Fail("half disc whose radii miss its centre line", {});
            }
        }
    }
}

// Where the frame's shapes land, against the exact projection of the bodies' positions.
// One serves every paint, so its lists keep their memory.
class GeometryCheck {
public:
    NO_FUZZER_COVERAGE void Run(const TState& s, const TDisplayList& frame) {
        state_ = &s;
        pies_.clear();
        discs_.clear();
        // The sky view draws a chart from a place, not the projected system.
        if (s.Sky.On) return;
        for (const TDrawEntry& e : frame.Entries) {
            if (e.Kind == TDrawKind::Pie) pies_.push_back(e.Coords);
            if (e.Kind == TDrawKind::Ellipse) discs_.push_back(e.Coords);
            // Nothing drawn comes from a value clamped at the end of the range: at any scale a
            // wheel or a drag can reach, every offset fits many times over.
            if (e.Kind != TDrawKind::Text && Reachable()) {
                for (int64_t v : e.Coords) {
                    if (v == Int64Max || v == Int64Min) Fail("a drawn coordinate is clamped", {});
                }
                for (const TDrawPoint& q : frame.PointsOf(e)) {
                    if (q.x == Int64Max || q.x == Int64Min || q.y == Int64Max || q.y == Int64Min) {
                        Fail("a drawn coordinate is clamped", {});
                    }
                }
            }
        }
        const auto& pies = pies_;
        const auto& discs = discs_;
        if (pies.size() != 2 * PlanetCount) Fail("not two halves per planet", {});
        if (discs.size() != MoonCount) Fail("not one disc per moon", {});
        if (!Reachable()) return;

        size_t disc = 0;
        for (size_t i = 0; i < PlanetCount; ++i) {
            const size_t p = static_cast<size_t>(s.DrawOrder[i]);
            const TPlanet& planet = s.Planets[p];
            // The Sun's halves are the first and the last; planet i's are 2i - 1 and 2i.
            const auto* first = i == 0 ? pies.front() : pies[2 * i - 1];
            const auto* second = i == 0 ? pies.back() : pies[2 * i];
            const long double cx = Mid(first[0], first[2]);
            const long double cy = Mid(first[1], first[3]);
            if (cx != Mid(second[0], second[2]) || cy != Mid(second[1], second[3])) {
                Fail("the two halves of a disc have different centres", std::string(planet.Name));
            }
            long double ex, ey, size;
            Exact(planet.Position, ex, ey, size);
            const long double planetSize = size;
            if (!Near(cx, static_cast<long double>(s.View.OriginX) + ex, 0.5L, size) ||
                !Near(cy, static_cast<long double>(s.View.OriginY) + ey, 0.5L, size)) {
                Fail("a disc away from its body's projection", std::string(planet.Name));
            }
            if (planet.Name == s.CentreName &&
                (cx != s.SurfaceWidth / 2 || cy != s.SurfaceHeight / 2)) {
                Fail("the followed planet is not in the middle", std::string(planet.Name));
            }
            if (i == 0) continue;
            for (const TMoon& m : s.Moons) {
                if (static_cast<size_t>(m.Parent) != p) continue;
                const auto* d = discs[disc++];
                const TPoint3 rel{m.Position.x - planet.Position.x,
                                  m.Position.y - planet.Position.y,
                                  m.Position.z - planet.Position.z};
                long double mx, my;
                Exact(m.Position, mx, my, size);
                Exact(rel, ex, ey, size);
                size = std::max(size, planetSize);
                if (!Near(Mid(d[0], d[2]) - cx, ex, 1.0L, size) ||
                    !Near(Mid(d[1], d[3]) - cy, ey, 1.0L, size)) {
                    Fail("a moon away from its exact offset from its planet", std::string(m.Name));
                }
            }
        }
    }

private:
    // Beyond this the offsets may legitimately reach the end of the 64-bit range; no wheel and
    // no reasonable number of drags gets there.
    bool Reachable() const { return std::fabs(state_->View.ProjScale) < 1e9; }

    static long double Mid(int64_t a, int64_t b) {
        return (static_cast<long double>(a) + static_cast<long double>(b)) / 2;
    }

    // The exact projection of p, and the largest term of its sums: the program computes them
    // in doubles, whose rounding error grows with the terms, not with their sum.
    NO_FUZZER_COVERAGE void Exact(TPoint3 p, long double& x, long double& y,
                                  long double& size) const {
        const long double v[3] = {static_cast<long double>(p.x), static_cast<long double>(p.y),
                                  static_cast<long double>(p.z)};
        x = 0;
        y = 0;
        size = 0;
        for (size_t k = 0; k < 3; ++k) {
            const long double tx = v[k] * state_->View.ViewMatrix[k][0];
            const long double ty = v[k] * state_->View.ViewMatrix[k][1];
            x += tx;
            y += ty;
            size = std::max({size, std::fabs(tx), std::fabs(ty)});
        }
    }

    // Within `pixels`, and the rounding error of doubles with terms of that size.
    static bool Near(long double drawn, long double exact, long double pixels, long double size) {
        return std::fabs(drawn - exact) <= pixels + size * 1e-14L;
    }

    const TState* state_ = nullptr;
    std::vector<const int64_t*> pies_;
    std::vector<const int64_t*> discs_;
};

// Red, green and blue in the low three bytes, nothing above.
inline void IsColour(TColor c) {
    if ((c >> 24) != 0) Fail("a colour with bits above blue", std::to_string(c));
}

// The backend of a platform, as the clipping canvas drives it when a paint replays the frame:
// what it is handed must lie on the surface (within the clipping margin) and be drawable.
class SurfaceCanvas final : public TClippingCanvas {
public:
    // `cutLines` as the desktop's canvas, which leaves out the segments far from a clip.
    SurfaceCanvas(int32_t width, int32_t height, bool cutLines) : TClippingCanvas(width, height) {
        if (cutLines) CutLinesAtClip();
    }
    ~SurfaceCanvas() override { FlushLines(); }
    int32_t ScreenWidth() const override { return 0; }
    int32_t ScreenHeight() const override { return 0; }

protected:
    NO_FUZZER_COVERAGE void EmitPolyline(const std::vector<TClipPoint>& points) override {
        IsColour(Pen());
        if (points.size() < 2) Fail("a polyline of fewer than two points", {});
        for (const TClipPoint& p : points) OnSurface(p.x, p.y, "a line");
    }
    NO_FUZZER_COVERAGE void EmitRect(double l, double t, double r, double b) override {
        IsColour(Pen());
        if (BrushSolid()) IsColour(Brush());
        OnSurface(l, t, "a rectangle");
        OnSurface(r, b, "a rectangle");
    }
    NO_FUZZER_COVERAGE void EmitOval(const TOval& oval) override {
        if (!std::isfinite(oval.cx) || !std::isfinite(oval.cy) || !(oval.w >= 0) ||
            !(oval.h >= 0) || oval.w > 2 * HugeRadius + 2 || oval.h > 2 * HugeRadius + 2) {
            Fail("an oval that no backend can draw", {});
        }
    }
    NO_FUZZER_COVERAGE void EmitPolygon(const std::vector<TClipPoint>& points) override {
        if (points.size() < 3) Fail("a polygon of fewer than three points", {});
        for (const TClipPoint& p : points) OnSurface(p.x, p.y, "a polygon");
    }
    NO_FUZZER_COVERAGE void EmitText(double left, double top, std::string_view text) override {
        IsColour(Font());
        if (!std::isfinite(left) || !std::isfinite(top) || !IsValidUtf8(text)) {
            Fail("text nowhere, or not UTF-8", std::string(text));
        }
    }
    void EmitClip(int32_t, int32_t, int32_t, int32_t) override {}
    void EmitUnclip() override {}

private:
    // Whole pixels of the clipping rectangle: a point rounds by at most one.
    NO_FUZZER_COVERAGE void OnSurface(double x, double y, const char* what) const {
        const TClipRect& c = Clip();
        if (!(x >= c.left - 1 && x <= c.right + 1 && y >= c.top - 1 && y <= c.bottom + 1)) {
            Fail(what, "reaches off the surface");
        }
    }
};

// Text that shows numbers shows none that is no number.
NO_FUZZER_COVERAGE inline void CheckNumbers(std::string_view text) {
    // Into the same buffer every time: this runs after every event.
    static std::string lower;
    lower = text;
    for (char& c : lower) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    if (lower.find("nan") != std::string::npos || lower.find("inf") != std::string::npos) {
        Fail("a number that is none:", std::string(text));
    }
}

// A backend with none of the clipping canvas's care, as the canvas's defaults make it: nothing
// clipped, text measured at six by thirteen pixels a character, no advances. What it is handed
// must be drawable all the same: colours of red, green and blue, text of UTF-8 in one line.
class BareCanvas final : public TCanvas {
public:
    void SetPenColor(TColor c) override { IsColour(c); }
    void SetBrushColor(TColor c) override { IsColour(c); }
    void SetBrushStyle(TBrushStyle) override {}
    void SetFontColor(TColor c) override { IsColour(c); }
    void MoveTo(int64_t, int64_t) override {}
    void LineTo(int64_t, int64_t) override { ++drawn; }
    void Rectangle(int64_t, int64_t, int64_t, int64_t) override { ++drawn; }
    void Ellipse(int64_t, int64_t, int64_t, int64_t) override { ++drawn; }
    void Pie(int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t, int64_t) override {
        ++drawn;
    }
    NO_FUZZER_COVERAGE void TextOut(int64_t, int64_t, std::string_view text) override {
        if (!IsValidUtf8(text) || text.find(InfoLineBreak) != std::string_view::npos) {
            Fail("text no backend can draw", std::string(text));
        }
        ++drawn;
    }
    int32_t ScreenWidth() const override { return 0; }
    int32_t ScreenHeight() const override { return 0; }

    size_t drawn = 0;
};

// The message, but for the line of an entry's text, which shows what the user typed as typed
// and ends in the cursor: "Místo: Mnan$_" (it may stay up after a command closed the entry).
NO_FUZZER_COVERAGE inline void CheckMessage(const TState& s) {
    std::string_view text = s.Info.FInfoText;
    const size_t end = text.find(InfoLineBreak);
    const std::string_view first = text.substr(0, end);
    if (!first.empty() && first.back() == '_') {
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    CheckNumbers(text);
}

NO_FUZZER_COVERAGE inline void Check(const TState& s, bool afterPaint, uint8_t op) {
    const std::string v = StateViolation(s, afterPaint);
    if (!v.empty()) Fail(v.c_str(), "after event " + std::to_string(op));
    CheckMessage(s);
}
