/*
 * Turns mouse events into delayed clicks on bodies, tracked in the TClickState that TState holds.
 * Presses, moves and releases reach the drag handlers first and then the click tracking, except
 * that a press starts no drag while the sky is shown. A left release only stores the body hit and
 * a due time; nothing acts until ClickDue is called at or after that time, and it then replays the
 * body's keys through FormKeyPress.
 */
#include "click.h"

#include <cstdlib>

#include "keyboard.h"
#include "lookup.h"
#include "skyview.h"
#include "state.h"

namespace {

bool Near(int32_t a, int32_t b) {
    // Widened to 64 bits so that coordinates far apart cannot overflow the difference. A press at
    // 100 matches 96 to 104.
    const int64_t d = int64_t{a} - b;
    return d >= -ClickSlop && d <= ClickSlop;
}

}  // namespace

void ClickPress(TClickState& c, TMouseButton button, int32_t x, int32_t y, TPress press) {
    const bool doubleClick = press == TPress::SecondOfDouble;
    // Any other press in between makes the right button's release no click.
    c.MenuDown = button == TMouseButton::mbRight && !doubleClick;
    c.MenuMoved = false;
    c.MenuX = x;
    c.MenuY = y;
    if (doubleClick) {
        // Both presses belong to the double click, which only pauses or resumes.
        c.Pending = false;
        c.Down = false;
        return;
    }
    // Another button's press abandons a held left click, but a single press leaves a click already
    // pending.
    c.Down = button == TMouseButton::mbLeft;
    c.Moved = false;
    c.PressX = x;
    c.PressY = y;
}

void ClickMove(TClickState& c, int32_t x, int32_t y) {
    // Both moved flags latch: coming back to the press point does not make it a click again.
    if (c.MenuDown && !(Near(x, c.MenuX) && Near(y, c.MenuY))) c.MenuMoved = true;
    if (c.Down && !(Near(x, c.PressX) && Near(y, c.PressY))) c.Moved = true;
}

void ClickRelease(TClickState& c, const TState& s, int32_t x, int32_t y, TTime now,
                  TClock::duration doubleClickInterval) {
    if (!c.Down) return;
    c.Down = false;
    if (c.Moved || !Near(x, c.PressX) || !Near(y, c.PressY)) return;
    // Tested at the press point, so a drift within ClickSlop cannot change the body hit.
    const TBodyRef body =
        s.Sky.On ? SkyBodyNear(s, c.PressX, c.PressY) : BodyNear(s, c.PressX, c.PressY);
    if (body.Kind == TBodyRef::TKind::None) return;
    c.Pending = true;
    c.Body = body;
    c.Due = now + doubleClickInterval;
}

bool MenuClickRelease(TClickState& c, int32_t x, int32_t y) {
    if (!c.MenuDown) return false;
    c.MenuDown = false;
    return !c.MenuMoved && Near(x, c.MenuX) && Near(y, c.MenuY);
}

bool ClickDue(TState& s, TTime now) {
    TClickState& c = s.Click;
    if (!c.Pending || now < c.Due) return false;
    // Cleared before acting, so one click runs once.
    c.Pending = false;
    ClickBody(s, c.Body, now);
    return true;
}

void ClickBody(TState& s, TBodyRef body, TTime now) {
    switch (body.Kind) {
        case TBodyRef::TKind::Planet:
            FormKeyPress(s, FollowKeyOf(body.Index), now);
            FormKeyPress(s, U'0', now);
            break;
        case TBodyRef::TKind::Moon: {
            const TMoon& moon = s.Moons[static_cast<size_t>(body.Index)];
            int32_t n = 0;  // the moon's number among its planet's moons
            // With parents 3, 4, 4, the moon at index 2 gets n = 2.
            for (int32_t k = 0; k <= body.Index; ++k) {
                if (s.Moons[static_cast<size_t>(k)].Parent == moon.Parent) ++n;
            }
            FormKeyPress(s, FollowKeyOf(moon.Parent), now);
            // A tenth or later moon has no single digit, so only its planet is followed.
            if (n >= 1 && n <= 9) FormKeyPress(s, static_cast<char32_t>(U'0' + n), now);
            break;
        }
        case TBodyRef::TKind::None:
            break;
    }
}

void PressOnSurface(TState& s, TMouseButton button, int32_t x, int32_t y, TPress press) {
    // The sky's chart is not turned, panned or scaled: no drag starts on it.
    if (!s.Sky.On) pbPlochaMouseDown(s, button, x, y);
    ClickPress(s.Click, button, x, y, press);
}

void MoveOnSurface(TState& s, int32_t x, int32_t y, TTime now) {
    pbPlochaMouseMove(s, x, y, now);
    ClickMove(s.Click, x, y);
}

void ReleaseOnSurface(TState& s, TMouseButton button, int32_t x, int32_t y, TTime now,
                      TClock::duration doubleClickInterval) {
    pbPlochaMouseUp(s);
    // A right release leaves MenuDown set for MenuClickRelease to consume.
    if (button == TMouseButton::mbLeft) ClickRelease(s.Click, s, x, y, now, doubleClickInterval);
}
