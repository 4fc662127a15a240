#pragma once

#include "canvas.h"
#include "damage.h"
#include "displaylist.h"
#include "pixelrect.h"

// Replay: a recorded frame drawn onto a platform's canvas, all of it or what the damage names.
// Each entry sets the drawing state it needs, so entries replay alone and in any subset.

// Whether the entry can touch a pixel of `rect` (a polyline by the boxes of its segments).
bool EntryTouches(const TDisplayList& list, const TDrawEntry& e, const TPixelRect& rect);

// Draws one entry onto a canvas, with its state.
void ReplayEntry(TCanvas& canvas, const TDisplayList& list, const TDrawEntry& e);
// Draws the entries that can touch `rect`, in order. The caller clips the canvas to `rect`.
void ReplayRect(TCanvas& canvas, const TDisplayList& list, const TPixelRect& rect);
// Draws every entry.
void ReplayAll(TCanvas& canvas, const TDisplayList& list);

// Draws what `damage` names: every entry, or for each rectangle, clipped to it, the entries
// that reach it. Each rectangle on its own: a clip to their whole union would make a painter
// test every stroked pixel against it, which costs more than painting everything.
void ReplayDamage(TCanvas& canvas, const TDisplayList& list, const TDamage& damage);

// The same for a canvas that draws unclipped into a surface of its own and shows only the
// damaged rectangles: every rectangle is named first (ClipTo, Unclip: the canvas gathers them),
// then each entry that touches any of them is replayed once, in the list's order, then Unclip
// shows them. A pixel of a rectangle sees every entry that can touch it, once and in order, as
// in a full repaint; an entry's pixels outside the rectangles are never shown.
void ReplayDamageOnce(TCanvas& canvas, const TDisplayList& list, const TDamage& damage);
