#pragma once

#include <cstdint>

#include "hittest.h"
#include "info.h"
#include "mouse.h"

struct TState;

// A click of the left button on a body, told apart from drags and double clicks. The
// platform feeds it the same press, move and release events the drags get, and its own
// double-click interval; a click acts only once that interval has passed without a second
// press, so the first half of a double click never selects anything.
//
//   idle --press--> down --release within ClickSlop--> pending (body and due time kept)
//   down --move beyond ClickSlop--> moved (its release is no click)
//   pending --double click--> idle;  pending --due time--> acts, idle
//
// The drags of the same press and release go on exactly as they would without it.
//
// A click of the right button opens the menu of commands at once, on its release:
//   idle --right press--> menu down --release within ClickSlop--> open the menu, idle
//   menu down --move beyond ClickSlop--> a pan, its release opens nothing
struct TClickState {
    bool Down = false;         // the left button is held since a press that may be a click
    bool Moved = false;        // the pointer has left the press point by more than ClickSlop
    int32_t PressX = 0;
    int32_t PressY = 0;
    bool Pending = false;      // a click waits for the double-click interval to pass
    TBodyRef Body;             // what the pending click hit
    TTime Due{};               // when it acts
    // The right button is held since a press that may open the menu, and has it moved.
    bool MenuDown = false;
    bool MenuMoved = false;
    int32_t MenuX = 0;
    int32_t MenuY = 0;
};

// How far, in pixels along either axis, the pointer may travel between press and release.
constexpr int32_t ClickSlop = 4;

// A press as the platform reports it: on its own, or as the second of a double click.
enum class TPress { Single, SecondOfDouble };

void ClickPress(TClickState& c, TMouseButton button, int32_t x, int32_t y, TPress press);
void ClickMove(TClickState& c, int32_t x, int32_t y);
// A release: a press released near where it was made becomes a pending click on the body
// under the pointer now, due after the double-click interval; on empty space nothing waits.
void ClickRelease(TClickState& c, const TState& s, int32_t x, int32_t y, TTime now,
                  TClock::duration doubleClickInterval);
// A release of the right button: whether it ends a click that opens the menu of commands.
bool MenuClickRelease(TClickState& c, int32_t x, int32_t y);
// Runs a pending click that is due: it does what the keys of its body do. Returns whether
// anything was done.
bool ClickDue(TState& s, TTime now);
// What a click on the body does: the Sun or a planet is followed and its facts are posted, as
// its letter and "0" would; a moon's planet is followed and the moon's facts posted, as the
// planet's letter and the moon's digit would.
void ClickBody(TState& s, TBodyRef body, TTime now);

// The mouse as a platform delivers it: every event goes to the drags and to the click alike.
void PressOnSurface(TState& s, TMouseButton button, int32_t x, int32_t y, TPress press);
void MoveOnSurface(TState& s, int32_t x, int32_t y, TTime now);
// A release of any button ends the drag; one of the left button may leave a click waiting.
void ReleaseOnSurface(TState& s, TMouseButton button, int32_t x, int32_t y, TTime now,
                      TClock::duration doubleClickInterval);
