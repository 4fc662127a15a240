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
// else up to the last space that keeps the row within the width, else (one word wider than
// the surface) as many whole characters as fit, at least one.
size_t RowLength(const TCanvas& canvas, std::string_view line, int64_t width);

// Calls `row` with each row of `line` in order; the spaces where a row was broken are dropped.
template <typename TRow>
void ForEachRow(const TCanvas& canvas, std::string_view line, int64_t width, TRow&& row) {
    for (;;) {
        const size_t length = RowLength(canvas, line, width);
        row(line.substr(0, length));
        line.remove_prefix(length);
        const size_t next = line.find_first_not_of(' ');
        if (next == std::string_view::npos) return;
        line.remove_prefix(next);
    }
}

// How many rows ForEachRow gives.
int64_t RowCount(const TCanvas& canvas, std::string_view line, int64_t width);
