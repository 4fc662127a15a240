#include "wrap.h"

#include <algorithm>
#include <cstdint>

namespace {

bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// No glyph of the message font advances more than this many pixels a byte of its UTF-8 at the
// normal size (the widest, W and the dashes, take about 11 at 11 pixels).
constexpr int64_t MaxAdvancePerByte = 12;

bool Fits(const TCanvas& canvas, std::string_view line, size_t length, int64_t width) {
    // Measuring a line costs about as much as drawing it: a line that cannot reach the width
    // is not measured, so a wide surface measures nothing it did not measure before.
    // The bound is 64-bit: a size_t of 32 bits (WebAssembly) cannot be shifted by 40.
    const auto bytes = static_cast<int64_t>(std::min<uint64_t>(length, uint64_t{1} << 40));
    if (ScaledTextLength(canvas, MaxAdvancePerByte * bytes) <= width) return true;
    return canvas.TextWidth(line.substr(0, length)) <= width;
}

}  // namespace

size_t RowLength(const TCanvas& canvas, std::string_view line, int64_t width,
                 std::string_view breakAt) {
    if (Fits(canvas, line, line.size(), width)) return line.size();
    // A row never ends in the indentation that starts the line.
    const size_t body = std::min(line.find_first_not_of(' '), line.size());
    // The widths of longer prefixes are never smaller, so the last space that fits is found
    // by halving: measuring every word would cost a measure per word and frame.
    size_t spaces[256];
    size_t count = 0;
    for (size_t k = line.find(breakAt, body);
         k != std::string_view::npos && count < std::size(spaces); k = line.find(breakAt, k + 1)) {
        if (line[k - 1] != ' ') spaces[count++] = k;
    }
    size_t lo = 0, hi = count;  // spaces[0, lo) fit, spaces[hi, count) do not
    while (lo < hi) {
        const size_t mid = (lo + hi) / 2;
        if (Fits(canvas, line, spaces[mid], width)) {
            lo = mid + 1;
        } else {
            hi = mid;
        }
    }
    if (lo > 0) return spaces[lo - 1];
    // A piece wider than the row breaks at its spaces, as any text does.
    if (breakAt != " ") return RowLength(canvas, line, width, " ");
    // One word wider than the surface: cut it between characters.
    size_t fit = 0;
    for (size_t k = body + 1; k <= line.size(); ++k) {
        if (k < line.size() && IsContinuation(line[k])) continue;
        if (fit > 0 && !Fits(canvas, line, k, width)) break;
        fit = k;
        if (k < line.size() && line[k] == ' ') break;
    }
    return fit;
}

std::string_view AfterBreak(std::string_view rest, std::string_view breakAt) {
    if (!breakAt.empty() && rest.starts_with(breakAt)) rest.remove_prefix(breakAt.size());
    const size_t next = rest.find_first_not_of(' ');
    return next == std::string_view::npos ? std::string_view() : rest.substr(next);
}

int64_t RowCount(const TCanvas& canvas, std::string_view line, int64_t width,
                 std::string_view breakAt) {
    int64_t rows = 0;
    ForEachRow(
        canvas, line, width, [&rows](std::string_view) { ++rows; }, breakAt);
    return rows;
}

void WrapLine(TWrappedLine& wrapped, const TCanvas& canvas, std::string_view line, int64_t width,
              size_t limit, std::string_view breakAt) {
    const double scale = canvas.TextScale();
    const int64_t height = canvas.TextHeight();
    if (wrapped.Width == width && wrapped.Scale == scale && wrapped.Height == height &&
        wrapped.Limit == limit && wrapped.BreakAt == breakAt && wrapped.Text == line)
        return;
    wrapped.Text.assign(line);
    wrapped.BreakAt.assign(breakAt);
    wrapped.Width = width;
    wrapped.Scale = scale;
    wrapped.Height = height;
    wrapped.Limit = limit;
    wrapped.Rows.clear();
    wrapped.Complete = true;
    ++wrapped.Layouts;
    const std::string_view text = wrapped.Text;
    std::string_view rest = text;
    for (;;) {
        if (wrapped.Rows.size() >= limit) {
            wrapped.Complete = false;
            return;
        }
        const size_t length = RowLength(canvas, rest, width, breakAt);
        wrapped.Rows.push_back({static_cast<size_t>(rest.data() - text.data()), length});
        rest = AfterBreak(rest.substr(length), breakAt);
        if (rest.empty()) return;
    }
}
