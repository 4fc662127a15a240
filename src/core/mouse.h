#pragma once

#include <cstdint>

#include "info.h"

struct TState;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };

// A drag: the button and the point of the press, and the view as it was at the press. Every
// move computes the view anew from these and the whole displacement since the press.
struct TDragState {
    bool Dragging = false;
    TMouseButton DragButton = TMouseButton::mbLeft;
    int32_t DragStartX = 0;
    int32_t DragStartY = 0;
    double DragSavedAngle = 0.0;
    double DragSavedLength = 0.0;
    double DragSavedScale = 0.0;
    int64_t DragSavedOriginX = 0;
    int64_t DragSavedOriginY = 0;
};

// Left drag: turn and length; right drag: pan (only while no body is followed); middle drag:
// zoom. A press always starts a new drag; a release of any button ends it.
void pbPlochaMouseDown(TState& s, TMouseButton Button, int32_t X, int32_t Y);
void pbPlochaMouseMove(TState& s, int32_t X, int32_t Y, TTime now);
void pbPlochaMouseUp(TState& s);
// Pauses or resumes the motion.
void pbPlochaDblClick(TState& s);
// Zooms about the world origin: each notch up multiplies the scale by 1.1, each notch down
// divides it. Fractions of a notch (touchpads) zoom in proportion. The magnitude stays
// within [0.0000001, 1000], so the scale message never reads zero and the way back in is as
// long as the way out.
void pbPlochaMouseWheel(TState& s, double notches, TTime now);
// Posts the scale message, "Měřítko: " and the scale with 7 decimals.
void PostScale(TState& s, TTime now);
