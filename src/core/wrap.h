#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "canvas.h"

// Rows of one line of text on a surface narrower than the line: the message and the status
// line wrap at spaces rather than run off the right edge (a phone held upright is narrower
// than the key summary). A line that fits is one row, as it is, so wide surfaces paint exactly
// what they painted before wrapping existed.

// The length of the first row of `line` within `width` pixels: the whole line if it fits,
// else up to the last `breakAt` (a space, or the status line's separator, which keeps its
// items whole) that keeps the row within the width, else (one piece wider than the surface)
// as many whole characters as fit, at least one.
size_t RowLength(const TCanvas& canvas, std::string_view line, int64_t width,
                 std::string_view breakAt = " ");

// The rest of a line after a row of it: without the break and spaces it started with.
std::string_view AfterBreak(std::string_view rest, std::string_view breakAt);

// Calls `row` with each row of `line` in order; the breaks between rows are dropped.
template <typename TRow>
void ForEachRow(const TCanvas& canvas, std::string_view line, int64_t width, TRow&& row,
                std::string_view breakAt = " ") {
    for (;;) {
        const size_t length = RowLength(canvas, line, width, breakAt);
        row(line.substr(0, length));
        line = AfterBreak(line.substr(length), breakAt);
        if (line.empty()) return;
    }
}

// How many rows ForEachRow gives.
int64_t RowCount(const TCanvas& canvas, std::string_view line, int64_t width,
                 std::string_view breakAt = " ");

// The rows of one line, kept from frame to frame: a line wrapped on a narrow surface is
// measured again only when its text, the width or the text size changed, so wrapping costs
// what drawing a wide line costs. At most `limit` rows are laid out (Complete tells whether
// that was all of them), so a surface a few pixels wide does not lay out hundreds of rows.
struct TWrappedLine {
    struct TRow {
        size_t Offset = 0;
        size_t Length = 0;
    };
    std::string Text;
    std::vector<TRow> Rows;
    bool Complete = false;
    // What the rows were laid out for; a width of -1 until the first layout.
    int64_t Width = -1;
    double Scale = 0.0;
    int64_t Height = 0;
    size_t Limit = 0;
    std::string BreakAt;
    // How many times the rows were laid out anew: tests and benchmarks count them.
    uint64_t Layouts = 0;

    std::string_view RowText(const TRow& r) const {
        return std::string_view(Text).substr(r.Offset, r.Length);
    }
};

// Lays out `line` into `wrapped` unless it already holds its rows for this canvas and width.
void WrapLine(TWrappedLine& wrapped, const TCanvas& canvas, std::string_view line, int64_t width,
              size_t limit, std::string_view breakAt = " ");
