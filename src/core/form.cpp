#include "form.h"

#include <algorithm>

#include "bodies.h"
#include "canvas.h"
#include "commands.h"
#include "datemode.h"
#include "painter.h"
#include "recorder.h"
#include "skyview.h"
#include "state.h"
#include "status.h"

namespace {

// Between the message's last row and the status line.
constexpr int64_t MessageStatusGap = 4;

}  // namespace

void FormCreate(TState& s, std::mt19937& random) {
    SetInfo(s.Info, {}, TTime{});
    s.CentreName.clear();
    s.DaysPerTick = 1.0;
    s.ShowOrbits = true;
    s.FFirstPaint = true;
    s.Running = true;
    s.View.ProjLength = 0.5;
    s.View.ProjAngle = 90.0;
    s.View.ProjScale = 0.000133;
    RebuildViewMatrix(s.View);
    for (int32_t i = 0; i < PlanetCount; ++i) s.DrawOrder[static_cast<size_t>(i)] = i;
    s.Planets = InitPlanets(s, random);
    s.Moons = InitMoons(s, random);
    s.Drag.Dragging = false;
    s.Status = TStatusLine{};
    s.Click = TClickState{};
    s.Date.On = false;
    s.Date.Entry = TDateEntry{};
    // The place is the platform's to give and stays.
    s.Sky.On = false;
    s.Sky.Entry = TPlaceEntry{};
}

void FormResize(TState& s, int32_t width, int32_t height) {
    s.SurfaceWidth = width;
    s.SurfaceHeight = height;
    if (!s.CentreName.empty()) return;
    s.View.OriginX = width / 2;
    s.View.OriginY = height / 2;
}

bool FormPaint(TState& s, TTime now) {
    if (!s.FFirstPaint) return false;
    FormResize(s, s.SurfaceWidth, s.SurfaceHeight);
    s.FFirstPaint = false;
    ShowAbout(s.Info, now, s.Language);
    return true;
}

double TickDays(const TState& s) { return s.Running ? s.DaysPerTick : 0.0; }

void StepFrame(TState& s, TTime now) {
    const double days = s.Date.On ? DateTickDays(s, now) : TickDays(s);
    if (s.Date.On) {
        AdvanceDate(s, days, now);
    } else {
        StepBodies(s, s.Planets, s.Moons, days);
    }
    s.Status.ElapsedDays += days;
}

void StepFrame(TState& s) { StepFrame(s, TClock::now()); }

void PaintFrame(TCanvas& canvas, TState& s, TTime now) {
    // The labels, the status line and the message all come at the chosen text size.
    canvas.SetTextScale(TextScaleOf(s));
    // The status line is laid out first: the labels and the message keep above it.
    LayOutStatus(canvas, s);
    if (s.Sky.On) {
        // The top view's order is kept up to date under the sky, as its paint keeps it.
        SortDrawOrder(s);
        PaintSky(canvas, s);
    } else {
        PaintScene(canvas, s, s.Planets, s.Moons);
    }
    DrawStatus(canvas, s);
    PaintInfo(canvas, s.Info, now, int64_t{s.SurfaceWidth} - s.Touch.RightInset,
              s.Status.Top - ScaledTextLength(canvas, MessageStatusGap), s.Language);
}

void RecordFrame(TDisplayList& out, TState& s, TTime now, int32_t screenWidth, int32_t screenHeight,
                 const TTextMeasure& measure, const TDisplayList* previous,
                 const TScaledTextMeasure* scaled) {
    out.Clear();
    // The sky's chart stands still whatever the top view does.
    out.Basis.Sky = s.Sky.On;
    out.Basis.ViewMatrix = s.Sky.On ? TMatrix4{} : s.View.ViewMatrix;
    out.Basis.OriginX = s.Sky.On ? 0 : s.View.OriginX;
    out.Basis.OriginY = s.Sky.On ? 0 : s.View.OriginY;
    out.Basis.ShowOrbits = s.ShowOrbits;
    out.Basis.Width = std::max(s.SurfaceWidth, 0);
    out.Basis.Height = std::max(s.SurfaceHeight, 0);
    TRecordingCanvas canvas(out, out.Basis.Width, out.Basis.Height, screenWidth, screenHeight,
                            measure, previous, scaled);
    PaintFrame(canvas, s, now);
    canvas.Finish();
}
