#include "displaylist.h"

#include <algorithm>
#include <cstring>

#include "form.h"
#include "state.h"

namespace {

// Pixels a shape's outline or a line can reach beyond its geometry: the pen's width, and the
// rounding of the Qt canvas (a line's ends to whole pixels, an ellipse's box one pixel short).
constexpr int64_t ShapeMargin = 1;
// Coordinates are clamped this far outside the surface before any sum, so nothing overflows.
constexpr int64_t Guard = 64;
constexpr int64_t TextReach = int64_t{1} << 40;
// A polyline whose box is at most this large counts as one box; a larger one (a ring) is
// taken by runs of its segments.
constexpr int64_t SmallPolylineArea = 96 * 96;
// Two boxes become one when that adds at most this many pixels: a rectangle more to replay
// costs more than a few hundred pixels painted twice.
constexpr int64_t MergeSlack = 2048;

int64_t Clamp(int64_t v, int64_t lo, int64_t hi) { return std::min(std::max(v, lo), hi); }

// [l, r] x [t, b] (inclusive pixel coordinates, any order and size) grown by `margin`, within
// the surface.
TPixelRect BoxWithin(int64_t l, int64_t t, int64_t r, int64_t b, int64_t margin, int32_t width,
                     int32_t height) {
    const int64_t w = width;
    const int64_t h = height;
    l = Clamp(l, -Guard, w + Guard);
    r = Clamp(r, -Guard, w + Guard);
    t = Clamp(t, -Guard, h + Guard);
    b = Clamp(b, -Guard, h + Guard);
    if (l > r) std::swap(l, r);
    if (t > b) std::swap(t, b);
    TPixelRect box;
    box.Left = static_cast<int32_t>(Clamp(l - margin, 0, w));
    box.Right = static_cast<int32_t>(Clamp(r + margin + 1, 0, w));
    box.Top = static_cast<int32_t>(Clamp(t - margin, 0, h));
    box.Bottom = static_cast<int32_t>(Clamp(b + margin + 1, 0, h));
    if (box.Empty()) return {};
    return box;
}

}  // namespace

TPixelRect United(const TPixelRect& a, const TPixelRect& b) {
    if (a.Empty()) return b;
    if (b.Empty()) return a;
    return {std::min(a.Left, b.Left), std::min(a.Top, b.Top), std::max(a.Right, b.Right),
            std::max(a.Bottom, b.Bottom)};
}

void TDisplayList::Clear() {
    Basis = {};
    Entries.clear();
    Points.clear();
    Text.clear();
}

bool TDisplayList::SameEntry(size_t i, const TDisplayList& other, size_t j) const {
    const TDrawEntry& a = Entries[i];
    const TDrawEntry& b = other.Entries[j];
    if (a.Kind != b.Kind || a.Style != b.Style || a.Pen != b.Pen || a.Brush != b.Brush ||
        a.Font != b.Font || a.Count != b.Count ||
        std::memcmp(a.Coords, b.Coords, sizeof a.Coords) != 0) {
        return false;
    }
    if (a.Kind == TDrawKind::Polyline) {
        const auto pa = PointsOf(a);
        const auto pb = other.PointsOf(b);
        return std::equal(pa.begin(), pa.end(), pb.begin());
    }
    if (a.Kind == TDrawKind::Text) return TextOf(a) == other.TextOf(b);
    return true;
}

TPixelRect SegmentBox(TDrawPoint a, TDrawPoint b, int32_t width, int32_t height) {
    return BoxWithin(a.x, a.y, b.x, b.y, ShapeMargin, width, height);
}

TRecordingCanvas::TRecordingCanvas(TDisplayList& out, int32_t width, int32_t height,
                                   int32_t screenWidth, int32_t screenHeight,
                                   const TTextMeasure& measure, const TDisplayList* previous)
    : out_(out),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      measure_(measure),
      previous_(previous) {}

void TRecordingCanvas::SetPenColor(TColor color) { pen_ = color; }
void TRecordingCanvas::SetBrushColor(TColor color) { brush_ = color; }
void TRecordingCanvas::SetBrushStyle(TBrushStyle style) { style_ = style; }
void TRecordingCanvas::SetFontColor(TColor color) { font_ = color; }

TRecordingCanvas::~TRecordingCanvas() { Finish(); }

void TRecordingCanvas::Finish() {
    if (!chainOpen_) return;
    chainOpen_ = false;
    // A polyline's box is that of all its points; while it grows only their extremes are kept.
    TDrawEntry& e = out_.Entries.back();
    e.Box =
        BoxWithin(e.Coords[0], e.Coords[1], e.Coords[2], e.Coords[3], ShapeMargin, width_, height_);
}

TDrawEntry& TRecordingCanvas::Add(TDrawKind kind) {
    Finish();
    TDrawEntry& e = out_.Entries.emplace_back();
    e.Kind = kind;
    return e;
}

void TRecordingCanvas::MoveTo(int64_t x, int64_t y) { penPos_ = {x, y}; }

void TRecordingCanvas::LineTo(int64_t x, int64_t y) {
    const TDrawPoint to{x, y};
    const TDrawPoint from = penPos_;
    penPos_ = to;
    if (chainOpen_) {
        TDrawEntry& last = out_.Entries.back();
        if (last.Pen == pen_ && out_.Points.back() == from) {
            out_.Points.push_back(to);
            ++last.Count;
            last.Coords[0] = std::min(last.Coords[0], x);
            last.Coords[1] = std::min(last.Coords[1], y);
            last.Coords[2] = std::max(last.Coords[2], x);
            last.Coords[3] = std::max(last.Coords[3], y);
            return;
        }
    }
    TDrawEntry& e = Add(TDrawKind::Polyline);
    e.Pen = pen_;
    e.First = static_cast<uint32_t>(out_.Points.size());
    e.Count = 2;
    out_.Points.push_back(from);
    out_.Points.push_back(to);
    e.Coords[0] = std::min(from.x, x);
    e.Coords[1] = std::min(from.y, y);
    e.Coords[2] = std::max(from.x, x);
    e.Coords[3] = std::max(from.y, y);
    chainOpen_ = true;
}

void TRecordingCanvas::Shape(TDrawKind kind, const int64_t* coords, int count) {
    TDrawEntry& e = Add(kind);
    e.Pen = pen_;
    e.Style = style_;
    e.Brush = style_ == TBrushStyle::bsSolid ? brush_ : 0;
    std::copy(coords, coords + count, e.Coords);
    e.Box = BoxWithin(coords[0], coords[1], coords[2], coords[3], ShapeMargin, width_, height_);
}

void TRecordingCanvas::Rectangle(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t c[4] = {x1, y1, x2, y2};
    Shape(TDrawKind::Rectangle, c, 4);
}

void TRecordingCanvas::Ellipse(int64_t x1, int64_t y1, int64_t x2, int64_t y2) {
    const int64_t c[4] = {x1, y1, x2, y2};
    Shape(TDrawKind::Ellipse, c, 4);
}

void TRecordingCanvas::Pie(int64_t x1, int64_t y1, int64_t x2, int64_t y2, int64_t x3, int64_t y3,
                           int64_t x4, int64_t y4) {
    const int64_t c[8] = {x1, y1, x2, y2, x3, y3, x4, y4};
    Shape(TDrawKind::Pie, c, 8);
}

void TRecordingCanvas::TextOut(int64_t x, int64_t y, std::string_view text) {
    const size_t index = out_.Entries.size();
    TDrawEntry& e = Add(TDrawKind::Text);
    e.Font = font_;
    e.Coords[0] = x;
    e.Coords[1] = y;
    e.First = static_cast<uint32_t>(out_.Text.size());
    e.Count = static_cast<uint32_t>(text.size());
    out_.Text.append(text);
    if (text.empty()) return;  // draws nothing
    // Measuring costs about as much as drawing: the same text at the same place in the list
    // keeps its extent from the previous frame.
    TTextExtent ext;
    const TDrawEntry* before = previous_ != nullptr && index < previous_->Entries.size()
                                   ? &previous_->Entries[index]
                                   : nullptr;
    if (before != nullptr && before->Kind == TDrawKind::Text &&
        previous_->TextOf(*before) == text) {
        ext = {static_cast<int32_t>(before->Coords[2]), static_cast<int32_t>(before->Coords[3]),
               static_cast<int32_t>(before->Coords[4]), static_cast<int32_t>(before->Coords[5])};
    } else {
        ext = measure_(text);
    }
    e.Coords[2] = ext.Left;
    e.Coords[3] = ext.Top;
    e.Coords[4] = ext.Right;
    e.Coords[5] = ext.Bottom;
    const int64_t ox = Clamp(x, -TextReach, TextReach);
    const int64_t oy = Clamp(y, -TextReach, TextReach);
    e.Box =
        BoxWithin(ox + ext.Left, oy + ext.Top, ox + ext.Right, oy + ext.Bottom, 0, width_, height_);
}

void RecordFrame(TDisplayList& out, TState& s, TTime now, int32_t screenWidth, int32_t screenHeight,
                 const TTextMeasure& measure, const TDisplayList* previous) {
    out.Clear();
    out.Basis.ViewMatrix = s.View.ViewMatrix;
    out.Basis.OriginX = s.View.OriginX;
    out.Basis.OriginY = s.View.OriginY;
    out.Basis.ShowOrbits = s.ShowOrbits;
    out.Basis.Width = std::max(s.SurfaceWidth, 0);
    out.Basis.Height = std::max(s.SurfaceHeight, 0);
    TRecordingCanvas canvas(out, out.Basis.Width, out.Basis.Height, screenWidth, screenHeight,
                            measure, previous);
    PaintFrame(canvas, s, now);
    canvas.Finish();
}

void AddEntryBoxes(const TDisplayList& list, const TDrawEntry& e, std::vector<TPixelRect>& out) {
    if (e.Box.Empty()) return;
    if (e.Kind != TDrawKind::Polyline || e.Box.Area() <= SmallPolylineArea) {
        out.push_back(e.Box);
        return;
    }
    const auto pts = list.PointsOf(e);
    const int32_t w = list.Basis.Width;
    const int32_t h = list.Basis.Height;
    TPixelRect run;
    for (size_t k = 1; k < pts.size(); ++k) {
        const TPixelRect seg = SegmentBox(pts[k - 1], pts[k], w, h);
        if (seg.Empty()) continue;
        const TPixelRect joined = United(run, seg);
        if (joined.Area() <= run.Area() + seg.Area() + MergeSlack) {
            run = joined;
        } else {
            out.push_back(run);
            run = seg;
        }
    }
    if (!run.Empty()) out.push_back(run);
}

void MergeRects(std::vector<TPixelRect>& rects, size_t maxRects) {
    // Near boxes first: each box absorbs every kept one it overlaps or nearly touches, and the
    // grown box is checked again, until no two kept boxes qualify.
    size_t kept = 0;
    for (size_t i = 0; i < rects.size(); ++i) {
        TPixelRect r = rects[i];
        for (size_t j = 0; j < kept;) {
            const TPixelRect joined = United(rects[j], r);
            if (rects[j].Intersects(r) ||
                joined.Area() <= rects[j].Area() + r.Area() + MergeSlack) {
                r = joined;
                rects[j] = rects[--kept];
                j = 0;
            } else {
                ++j;
            }
        }
        rects[kept++] = r;
    }
    rects.resize(kept);
    maxRects = std::max<size_t>(maxRects, 1);
    while (rects.size() > maxRects) {
        size_t bestA = 0;
        size_t bestB = 1;
        int64_t bestWaste = INT64_MAX;
        for (size_t a = 0; a < rects.size(); ++a) {
            for (size_t b = a + 1; b < rects.size(); ++b) {
                const int64_t waste =
                    United(rects[a], rects[b]).Area() - rects[a].Area() - rects[b].Area();
                if (waste < bestWaste) {
                    bestWaste = waste;
                    bestA = a;
                    bestB = b;
                }
            }
        }
        rects[bestA] = United(rects[bestA], rects[bestB]);
        rects[bestB] = rects.back();
        rects.pop_back();
    }
}

void ComputeDamage(const TDisplayList* shown, const TDisplayList& next, TDamage& damage,
                   const TDamageOptions& options) {
    damage.Clear();
    if (shown == nullptr || !(shown->Basis == next.Basis)) {
        damage.Everything = true;
        return;
    }
    const size_t common = std::min(shown->Entries.size(), next.Entries.size());
    for (size_t i = 0; i < common; ++i) {
        if (shown->SameEntry(i, next, i)) continue;
        AddEntryBoxes(*shown, shown->Entries[i], damage.Boxes);
        AddEntryBoxes(next, next.Entries[i], damage.Boxes);
    }
    for (size_t i = common; i < shown->Entries.size(); ++i) {
        AddEntryBoxes(*shown, shown->Entries[i], damage.Boxes);
    }
    for (size_t i = common; i < next.Entries.size(); ++i) {
        AddEntryBoxes(next, next.Entries[i], damage.Boxes);
    }
    if (damage.Boxes.empty()) return;
    damage.Rects.assign(damage.Boxes.begin(), damage.Boxes.end());
    MergeRects(damage.Rects, options.MaxRects);
    int64_t area = 0;
    for (const TPixelRect& r : damage.Rects) area += r.Area();
    const double surface = static_cast<double>(next.Basis.Width) * next.Basis.Height;
    if (static_cast<double>(area) > options.EverythingShare * surface) {
        damage.Rects.clear();
        damage.Everything = true;
    }
}

bool EntryTouches(const TDisplayList& list, const TDrawEntry& e, const TPixelRect& rect) {
    if (!e.Box.Intersects(rect)) return false;
    if (e.Kind != TDrawKind::Polyline) return true;
    const auto pts = list.PointsOf(e);
    for (size_t k = 1; k < pts.size(); ++k) {
        if (SegmentBox(pts[k - 1], pts[k], list.Basis.Width, list.Basis.Height).Intersects(rect)) {
            return true;
        }
    }
    return false;
}

void ReplayEntry(TCanvas& canvas, const TDisplayList& list, const TDrawEntry& e) {
    const int64_t* c = e.Coords;
    switch (e.Kind) {
        case TDrawKind::Polyline: {
            canvas.SetPenColor(e.Pen);
            const auto pts = list.PointsOf(e);
            canvas.MoveTo(pts[0].x, pts[0].y);
            for (size_t k = 1; k < pts.size(); ++k) canvas.LineTo(pts[k].x, pts[k].y);
            canvas.EndLines();
            return;
        }
        case TDrawKind::Rectangle:
        case TDrawKind::Ellipse:
        case TDrawKind::Pie:
            canvas.SetPenColor(e.Pen);
            canvas.SetBrushColor(e.Brush);
            canvas.SetBrushStyle(e.Style);
            if (e.Kind == TDrawKind::Rectangle) {
                canvas.Rectangle(c[0], c[1], c[2], c[3]);
            } else if (e.Kind == TDrawKind::Ellipse) {
                canvas.Ellipse(c[0], c[1], c[2], c[3]);
            } else {
                canvas.Pie(c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7]);
            }
            return;
        case TDrawKind::Text:
            canvas.SetFontColor(e.Font);
            canvas.TextOut(c[0], c[1], list.TextOf(e));
            return;
    }
}

void ReplayRect(TCanvas& canvas, const TDisplayList& list, const TPixelRect& rect) {
    for (const TDrawEntry& e : list.Entries) {
        if (EntryTouches(list, e, rect)) ReplayEntry(canvas, list, e);
    }
}

void ReplayAll(TCanvas& canvas, const TDisplayList& list) {
    for (const TDrawEntry& e : list.Entries) ReplayEntry(canvas, list, e);
}

void ReplayDamage(TCanvas& canvas, const TDisplayList& list, const TDamage& damage) {
    if (damage.Everything) {
        ReplayAll(canvas, list);
        return;
    }
    for (const TPixelRect& r : damage.Rects) {
        canvas.ClipTo(r.Left, r.Top, r.Right, r.Bottom);
        ReplayRect(canvas, list, r);
        canvas.Unclip();
    }
}

bool RectsCover(std::span<const TPixelRect> rects, const TPixelRect& box) {
    if (box.Empty()) return true;
    // The edges of the rectangles cut the box into cells; each cell is covered or not as a
    // whole.
    std::vector<int32_t> xs{box.Left, box.Right};
    std::vector<int32_t> ys{box.Top, box.Bottom};
    for (const TPixelRect& r : rects) {
        if (!r.Intersects(box)) continue;
        xs.push_back(std::clamp(r.Left, box.Left, box.Right));
        xs.push_back(std::clamp(r.Right, box.Left, box.Right));
        ys.push_back(std::clamp(r.Top, box.Top, box.Bottom));
        ys.push_back(std::clamp(r.Bottom, box.Top, box.Bottom));
    }
    std::sort(xs.begin(), xs.end());
    xs.erase(std::unique(xs.begin(), xs.end()), xs.end());
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    for (size_t i = 0; i + 1 < xs.size(); ++i) {
        for (size_t j = 0; j + 1 < ys.size(); ++j) {
            const TPixelRect cell{xs[i], ys[j], xs[i + 1], ys[j + 1]};
            if (std::none_of(rects.begin(), rects.end(), [&](const TPixelRect& r) {
                    return r.Left <= cell.Left && r.Right >= cell.Right && r.Top <= cell.Top &&
                           r.Bottom >= cell.Bottom;
                })) {
                return false;
            }
        }
    }
    return true;
}
