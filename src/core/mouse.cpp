#include "mouse.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "bodies.h"
#include "catalogue.h"
#include "format.h"
#include "lookup.h"
#include "state.h"

namespace {

// Pixels of drag per unit of each value.
constexpr double LengthPixels = 500.0;
constexpr double AnglePixels = 20.0;
constexpr double ScalePixels = 5000000.0;

constexpr double WheelFactor = 1.1;
// Where a wheel zoom starts from a scale of exactly zero: one pixel of a middle drag.
constexpr double WheelRestartScale = 1.0 / ScalePixels;
// The wheel stops here; a disc of the Sun is then already far larger than any screen.
constexpr double WheelMaxScale = 1000.0;
// ... and here on the way out: the smallest magnitude the scale message (7 decimals) still
// shows as non-zero. Below it the picture is a dot anyway, and every further notch out would
// only lengthen the way back.
constexpr double WheelMinScale = 0.0000001;

std::string Fixed(const TState& s, double value, int decimals) {
    return FloatToStrF(value, decimals, s.DecimalSeparator);
}

}  // namespace

void PostScale(TState& s, TTime now) {
    SetInfo(s.Info, Tr(s.Language, "Měřítko: %1", Fixed(s, s.View.ProjScale, 7)), now);
}

void pbPlochaMouseDown(TState& s, TMouseButton Button, int32_t X, int32_t Y) {
    TDragState& d = s.Drag;
    d.Dragging = true;
    d.DragButton = Button;
    d.DragStartX = X;
    d.DragStartY = Y;
    d.DragSavedAngle = s.View.ProjAngle;
    d.DragSavedLength = s.View.ProjLength;
    d.DragSavedScale = s.View.ProjScale;
    d.DragSavedOriginX = s.View.OriginX;
    d.DragSavedOriginY = s.View.OriginY;
}

void pbPlochaMouseMove(TState& s, int32_t X, int32_t Y, TTime now) {
    const TDragState& d = s.Drag;
    if (!d.Dragging) return;
    // Positive when the pointer is left of, or above, the press point. Both are exact in
    // 64 bits and in double, whatever the coordinates.
    const int64_t dX = int64_t{d.DragStartX} - X;
    const int64_t dY = int64_t{d.DragStartY} - Y;
    TView& v = s.View;

    switch (d.DragButton) {
        case TMouseButton::mbLeft:
            v.ProjLength = d.DragSavedLength + static_cast<double>(dY) / LengthPixels;
            if (v.ProjLength > 1.0) v.ProjLength = 1.0;
            if (v.ProjLength < -1.0) v.ProjLength = -1.0;
            v.ProjAngle = NormalizeAngle(d.DragSavedAngle + static_cast<double>(dX) / AnglePixels);
            SetInfo(s.Info,
                    Tr(s.Language, "Délka průmětu: %1\rSklon průmětu: %2",
                       Fixed(s, v.ProjLength, 3), Fixed(s, v.ProjAngle, 2)),
                    now);
            break;
        case TMouseButton::mbRight:
            // While a body is followed the follow rule owns the origin.
            if (FollowsABody(s)) break;
            v.OriginX = SubSaturated(d.DragSavedOriginX, dX);
            v.OriginY = SubSaturated(d.DragSavedOriginY, dY);
            SetInfo(
                s.Info,
                Tr(s.Language, "Střed plochy: (%1, %2)", IntToStr(v.OriginX), IntToStr(v.OriginY)),
                now);
            break;
        case TMouseButton::mbMiddle:
            v.ProjScale = d.DragSavedScale + static_cast<double>(dY) / ScalePixels;
            PostScale(s, now);
            break;
    }
    RebuildViewMatrix(v);
}

void pbPlochaMouseUp(TState& s) { s.Drag.Dragging = false; }

void pbPlochaDblClick(TState& s) { s.Running = !s.Running; }

void pbPlochaMouseWheel(TState& s, double notches, TTime now) {
    if (!std::isfinite(notches) || notches == 0.0) return;
    TView& v = s.View;
    if (v.ProjScale == 0.0) v.ProjScale = WheelRestartScale;
    const double sign = v.ProjScale < 0.0 ? -1.0 : 1.0;
    const double magnitude = std::fabs(v.ProjScale) * std::pow(WheelFactor, notches);
    v.ProjScale = sign * std::clamp(magnitude, WheelMinScale, WheelMaxScale);
    RebuildViewMatrix(v);
    PostScale(s, now);
}
