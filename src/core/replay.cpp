/*
 * Draws a recorded display list onto a canvas, whole or only where damage lies. The functions walk
 * the entries in recorded order, so later shapes cover earlier ones as they did when recorded.
 * EntryTouches picks the entries a rectangle needs and ReplayEntry draws one. ReplayDamage walks
 * the list anew for each rectangle, while ReplayDamageOnce walks it a single time under all the
 * clips.
 */
#include "replay.h"

#include <algorithm>

// The entry's box settles most kinds, but a polyline's box can enclose much empty space. A line
// through (0,0), (100,0) and (100,100) has a box over the rectangle from (20,60) to (40,80), yet
// neither segment comes near it.
bool EntryTouches(const TDisplayList& list, const TDrawEntry& e, const TPixelRect& rect) {
    if (!e.Box.Intersects(rect)) return false;
    if (e.Kind != TDrawKind::Polyline) return true;
    // A segment's box (SegmentBox) meets the rectangle: the same test without building the
    // box. The rectangle lies on the surface, so these sums stay far inside 64 bits.
    const int64_t left = int64_t{rect.Left} - ShapeMargin - 1;
    const int64_t right = int64_t{rect.Right} + ShapeMargin;
    const int64_t top = int64_t{rect.Top} - ShapeMargin - 1;
    const int64_t bottom = int64_t{rect.Bottom} + ShapeMargin;
    const auto pts = list.PointsOf(e);
    for (size_t k = 1; k < pts.size(); ++k) {
        const TDrawPoint a = pts[k - 1];
        const TDrawPoint b = pts[k];
        // Tests the segment's bounding box, not the line itself, so a diagonal passing close by
        // may count as touching; that costs a needless replay but never loses a line.
        if (std::max(a.x, b.x) > left && std::min(a.x, b.x) < right && std::max(a.y, b.y) > top &&
            std::min(a.y, b.y) < bottom) {
            return true;
        }
    }
    return false;
}

// Sets the colours an entry uses before drawing it, since the entries before it may have been
// skipped.
void ReplayEntry(TCanvas& canvas, const TDisplayList& list, const TDrawEntry& e) {
    const int64_t* c = e.Coords;
    switch (e.Kind) {
        case TDrawKind::Polyline: {
            canvas.SetPenColor(e.Pen);
            const auto pts = list.PointsOf(e);
            // Relies on the polyline having a point; the recorder starts each with two.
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
            // The scale is changed only when it differs, and stays on the canvas for the entries
            // that follow.
            if (const double scale = EntryTextScale(e); scale != canvas.TextScale()) {
                canvas.SetTextScale(scale);
            }
            if (c[7] != 0) {
                canvas.TextOutShifted(c[0], c[1], static_cast<int32_t>(c[7]), list.TextOf(e));
            } else {
                canvas.TextOut(c[0], c[1], list.TextOf(e));
            }
            return;
    }
}

// Sets no clip: an entry that touches the rectangle is drawn in full, so the caller must clip
// first.
void ReplayRect(TCanvas& canvas, const TDisplayList& list, const TPixelRect& rect) {
    for (const TDrawEntry& e : list.Entries) {
        if (EntryTouches(list, e, rect)) ReplayEntry(canvas, list, e);
    }
}

void ReplayAll(TCanvas& canvas, const TDisplayList& list) {
    for (const TDrawEntry& e : list.Entries) ReplayEntry(canvas, list, e);
}

void ReplayDamageOnce(TCanvas& canvas, const TDisplayList& list, const TDamage& damage) {
    if (damage.Everything) {
        ReplayAll(canvas, list);
        return;
    }
    // Without this, Unclip would be called with no ClipTo before it.
    if (damage.Rects.empty()) return;
    for (const TPixelRect& r : damage.Rects) canvas.ClipTo(r.Left, r.Top, r.Right, r.Bottom);
    for (const TDrawEntry& e : list.Entries) {
        for (const TPixelRect& r : damage.Rects) {
            if (EntryTouches(list, e, r)) {
                ReplayEntry(canvas, list, e);
                // One touching rectangle is enough: the clips are all set already, so the entry is
                // drawn once however many it meets.
                break;
            }
        }
    }
    canvas.Unclip();
}

// An entry that meets three rectangles is drawn three times, each under the clip of one of them.
// Damage with no rectangles draws nothing.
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
