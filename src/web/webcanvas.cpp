/*
 * Turns the primitives that TClippingCanvas has already clipped into numbers appended to the ops
 * of a TWebCommands. Text bytes go into its separate string, and the ops refer to them by offset
 * and length. Commands are appended in drawing order, and the operand counts and order have to
 * match the list at TOp, since a reader finds the next opcode only by counting operands.
 */
#include "webcanvas.h"

namespace {

// Text is never wider than this many pixels a byte at 11 pixels, nor taller than a line.
constexpr double MaxAdvancePerByte = 12.0;
constexpr double LineHeight = 16.0;

}  // namespace

TWebCanvas::TWebCanvas(TWebCommands& out, int32_t width, int32_t height, int32_t screenWidth,
                       int32_t screenHeight)
    : TClippingCanvas(width, height),
      out_(out),
      screenWidth_(screenWidth),
      screenHeight_(screenHeight) {}

// Lines still gathered in the base are written here, because once this body has ended a virtual
// call no longer reaches this class's EmitPolyline. The command buffer must therefore outlive the
// canvas.
TWebCanvas::~TWebCanvas() { FlushLines(); }

// Three points take nine numbers: opcode, pen, the count 3, then six coordinates.
void TWebCanvas::EmitPolyline(const std::vector<TClipPoint>& points) {
    out_.ops.insert(out_.ops.end(),
                    {TWebCommands::opPolyline, double(Pen()), double(points.size())});
    for (const TClipPoint& p : points) out_.ops.insert(out_.ops.end(), {p.x, p.y});
}

// Edges become a size: left 10 and right 15 give width 5, the pixels 10 to 14.
void TWebCanvas::EmitRect(double l, double t, double r, double b) {
    out_.ops.insert(out_.ops.end(),
                    {TWebCommands::opRect, double(Pen()), BrushOperand(), l, t, r - l, b - t});
}

// Writes half the width and height as radii. Start and span are written for a full oval too, so
// the command keeps its fixed ten numbers.
void TWebCanvas::EmitOval(const TOval& oval) {
    out_.ops.insert(out_.ops.end(),
                    {TWebCommands::opOval, double(Pen()), BrushOperand(), oval.cx, oval.cy,
                     oval.w / 2, oval.h / 2, oval.full ? 1.0 : 0.0, oval.start, oval.span});
}

void TWebCanvas::EmitPolygon(const std::vector<TClipPoint>& points) {
    out_.ops.insert(out_.ops.end(), {TWebCommands::opPolygon, double(Pen()), BrushOperand(),
                                     double(points.size())});
    for (const TClipPoint& p : points) out_.ops.insert(out_.ops.end(), {p.x, p.y});
}

void TWebCanvas::SetTextScale(double scale) {
    // An unchanged scale adds no command; the last one written stays in force.
    if (scale == TextScale()) return;
    TClippingCanvas::SetTextScale(scale);
    out_.ops.insert(out_.ops.end(), {TWebCommands::opTextScale, scale});
}

void TWebCanvas::EmitText(double left, double top, std::string_view text) {
    out_.ops.insert(out_.ops.end(), {TWebCommands::opText, double(Font()), left, top,
                                     double(out_.text.size()), double(text.size())});
    // Appended only after the offset was taken above. With "Slunce" already stored, "Mars" gets
    // offset 6 and length 4.
    out_.text += text;
}

// Counts bytes, not characters, which can only widen the bound: "Země" is 5 bytes, so 60 pixels at
// scale 1.
double TWebCanvas::TextReachX(std::string_view text) const {
    return MaxAdvancePerByte * TextScale() * static_cast<double>(text.size());
}

double TWebCanvas::TextReachY() const { return LineHeight * TextScale(); }

void TWebCanvas::EmitClip(int32_t l, int32_t t, int32_t r, int32_t b) {
    // Widened before subtracting, as the distance between two int32_t edges may not fit in an
    // int32_t.
    out_.ops.insert(out_.ops.end(),
                    {TWebCommands::opClip, double(l), double(t), double(r) - l, double(b) - t});
}

void TWebCanvas::EmitUnclip() { out_.ops.push_back(TWebCommands::opUnclip); }
