#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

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
