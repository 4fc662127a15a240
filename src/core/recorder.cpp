/*
 * Turns drawing calls into entries of a display list, each with the colours, coordinates and box
 * it needs to be replayed alone. The setters and MoveTo only change the canvas's own state, which
 * the next drawing call copies into its entry. LineTo may still extend the last polyline, so that
 * entry gets its box in Finish, which Add and the destructor call. A text's extent comes from the
 * previous frame's list if it can, then from the text measured last, then from a measuring
 * function.
 */
#include "recorder.h"

#include <algorithm>
#include <cmath>

namespace {

// The scale as an integer in thousandths, so two entries compare exactly: 1.25 gives 1250, and the
// normal size gives 0 rather than 1000.
int64_t ScaleCode(double scale) {
    return scale == 1.0 ? 0 : static_cast<int64_t>(std::lround(scale * 1000.0));
}

// A side of a normal extent at another size, rounded away from the text, with room for the
// rounding of every glyph's advance.
int32_t Outward(int32_t side, double scale, int32_t room) {
    // At scale 1.5, a side of -3 becomes floor(-4.5) - 2 = -7 with a room of 2, and a side of 40
    // becomes 60 + 7 = 67 with a room of 7.
    const double v = static_cast<double>(side) * scale;
    return static_cast<int32_t>(side <= 0 ? std::floor(v) - room : std::ceil(v) + room);
}

}  // namespace

// The list, the measures and the previous list are held by reference or pointer, so they must
// outlive the canvas. An empty `scaled` function is stored as null, which lets MeasureAnew test
// the pointer alone.
TRecordingCanvas::TRecordingCanvas(TDisplayList& out, int32_t width, int32_t height,
                                   int32_t screenWidth, int32_t screenHeight,
                                   const TTextMeasure& measure, const TDisplayList* previous,
                                   const TScaledTextMeasure* scaled)
    : out_(out),
      width_(std::max(width, 0)),
      height_(std::max(height, 0)),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight),
      measure_(measure),
      previous_(previous),
      scaled_(scaled != nullptr && *scaled ? scaled : nullptr) {}

TTextExtent TRecordingCanvas::Measure(std::string_view text) const {
    const double scale = TextScale();
    if (scale == lastScale_ && text == std::string_view(lastText_, lastLength_)) return lastExtent_;
    const TTextExtent extent = MeasureAnew(text, scale);
    // A text longer than the buffer is measured at each call and leaves the remembered one in
    // place.
    if (text.size() <= sizeof lastText_) {
        std::copy(text.begin(), text.end(), lastText_);
        lastLength_ = text.size();
        lastScale_ = scale;
        lastExtent_ = extent;
    }
    return extent;
}

// The normal size has its own measure; other sizes use the platform's scaled measure if there is
// one, else an estimate from the normal extent.
TTextExtent TRecordingCanvas::MeasureAnew(std::string_view text, double scale) const {
    if (scale == 1.0) return measure_(text);
    if (scaled_ != nullptr) return (*scaled_)(text, scale);
    const TTextExtent normal = measure_(text);
    // One pixel for each byte plus two, capped so that a huge text cannot overflow the 32-bit sum.
    const int32_t room = static_cast<int32_t>(std::min<size_t>(text.size(), 1 << 20)) + 2;
    return {Outward(normal.Left, scale, 2), Outward(normal.Top, scale, 2),
            Outward(normal.Right, scale, room), Outward(normal.Bottom, scale, 2)};
}

void TRecordingCanvas::SetPenColor(TColor color) { pen_ = color; }
void TRecordingCanvas::SetBrushColor(TColor color) { brush_ = color; }
void TRecordingCanvas::SetBrushStyle(TBrushStyle style) { style_ = style; }
void TRecordingCanvas::SetFontColor(TColor color) { font_ = color; }

// A polyline still open at the end gets its box here.
TRecordingCanvas::~TRecordingCanvas() { Finish(); }

// Does nothing when no chain is open, so it may be called repeatedly. An open chain is always the
// last entry, which is why back() finds it.
void TRecordingCanvas::Finish() {
    if (!chainOpen_) return;
    chainOpen_ = false;
    // A polyline's box is that of all its points; while it grows only their extremes are kept.
    TDrawEntry& e = out_.Entries.back();
    e.Box =
        BoxWithin(e.Coords[0], e.Coords[1], e.Coords[2], e.Coords[3], ShapeMargin, width_, height_);
}

// The open polyline has to be finished before the new entry is appended, as back() would then be
// the wrong one. The returned reference holds only until the next entry is added.
TDrawEntry& TRecordingCanvas::Add(TDrawKind kind) {
    Finish();
    TDrawEntry& e = out_.Entries.emplace_back();
    e.Kind = kind;
    return e;
}

// Leaves an open chain alone: a move to the point where the chain ends still lets the next line
// extend it.
void TRecordingCanvas::MoveTo(int64_t x, int64_t y) { penPos_ = {x, y}; }

void TRecordingCanvas::LineTo(int64_t x, int64_t y) {
    const TDrawPoint to{x, y};
    const TDrawPoint from = penPos_;
    penPos_ = to;
    if (chainOpen_) {
        TDrawEntry& last = out_.Entries.back();
        // Comparing with the last recorded point catches a MoveTo elsewhere. From (0,0), lines to
        // (10,0) and (10,5) make one entry with three points and extremes 0, 0, 10, 5.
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
    // Taken before the two points are pushed, so it indexes the first of them; later points of the
    // chain follow without a gap.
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
    // A brush colour that is not solid is recorded as 0, so shapes differing only in that colour
    // give equal entries.
    e.Brush = style_ == TBrushStyle::bsSolid ? brush_ : 0;
    std::copy(coords, coords + count, e.Coords);
    // The first two points span the box for all three shapes; a pie's other two do not widen it.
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
    TextOutShifted(x, y, 0, text);
}

void TRecordingCanvas::TextOutShifted(int64_t x, int64_t y, int32_t sixtyFourths,
                                      std::string_view text) {
    sixtyFourths = std::clamp(sixtyFourths, 0, 63);
    // The place the new entry will take, and so the one to look up in the previous list.
    const size_t index = out_.Entries.size();
    TDrawEntry& e = Add(TDrawKind::Text);
    e.Font = font_;
    e.Coords[0] = x;
    e.Coords[1] = y;
    e.Coords[6] = ScaleCode(TextScale());
    e.Coords[7] = sixtyFourths;
    e.First = static_cast<uint32_t>(out_.Text.size());
    e.Count = static_cast<uint32_t>(text.size());
    out_.Text.append(text);
    // The entry stays in the list, so the texts after it keep their indices from frame to frame.
    if (text.empty()) return;  // draws nothing
    // Measuring costs about as much as drawing: the same text at the same place in the list
    // keeps its extent from the previous frame.
    TTextExtent ext;
    const TDrawEntry* before = previous_ != nullptr && index < previous_->Entries.size()
                                   ? &previous_->Entries[index]
                                   : nullptr;
    // Position and colour are not compared, because the extent is relative to (x, y): a label that
    // only moved is not measured again.
    if (before != nullptr && before->Kind == TDrawKind::Text && before->Coords[6] == e.Coords[6] &&
        previous_->TextOf(*before) == text) {
        ext = {static_cast<int32_t>(before->Coords[2]), static_cast<int32_t>(before->Coords[3]),
               static_cast<int32_t>(before->Coords[4]), static_cast<int32_t>(before->Coords[5])};
    } else {
        ext = Measure(text);
    }
    // Ink bounds replace the layout's sides when they are given; InkRight below InkLeft means
    // there are none.
    if (ext.InkRight >= ext.InkLeft) {
        ext = {ext.InkLeft, ext.InkTop, ext.InkRight, ext.InkBottom};
    }
    e.Coords[2] = ext.Left;
    e.Coords[3] = ext.Top;
    e.Coords[4] = ext.Right;
    e.Coords[5] = ext.Bottom;
    const int64_t ox = WithinReach(x);
    const int64_t oy = WithinReach(y);
    // A shifted line reaches at most a pixel further right.
    e.Box = BoxWithin(ox + ext.Left, oy + ext.Top, ox + ext.Right + (sixtyFourths > 0 ? 1 : 0),
                      oy + ext.Bottom, 0, width_, height_);
}
