/*
 * Empties a recorded frame for reuse and compares entries of two frames by content, each looked up
 * in its own list.
 */
#include "displaylist.h"

#include <algorithm>
#include <cstring>

void TDisplayList::Clear() {
    Basis = {};
    Entries.clear();
    Points.clear();
    Text.clear();
}

bool TDisplayList::SameEntry(size_t i, const TDisplayList& other, size_t j) const {
    const TDrawEntry& a = Entries[i];
    const TDrawEntry& b = other.Entries[j];
    // First is left out, since equal points or text may sit at different offsets in the two lists.
    if (a.Kind != b.Kind || a.Style != b.Style || a.Pen != b.Pen || a.Brush != b.Brush ||
        a.Font != b.Font || a.Count != b.Count ||
        std::memcmp(a.Coords, b.Coords, sizeof a.Coords) != 0) {
        return false;
    }
    if (a.Kind == TDrawKind::Polyline) {
        const auto pa = PointsOf(a);
        const auto pb = other.PointsOf(b);
        // The equal Counts checked above keep this from reading past pb's end.
        return std::equal(pa.begin(), pa.end(), pb.begin());
    }
    if (a.Kind == TDrawKind::Text) return TextOf(a) == other.TextOf(b);
    return true;
}
