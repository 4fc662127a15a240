/*
 * Builds one JSON object, by plain string appends, from the presenter's state and a few of its
 * counters. Scalar fields come first, then the arrays for planets, text boxes and moon angles.
 * Each scalar after the first writes its own leading comma, so a field can be added between two
 * others, but not before projScale without moving a comma. Nothing in the presenter is changed;
 * the only input besides it is the current time, which decides whether the info message still
 * counts.
 */
#include "probe.h"

#include "calendar.h"
#include "commands.h"
#include "datemode.h"
#include "json.h"
#include "trans3d.h"

std::string ProbeJson(const TPresenter& presenter) {
    const TState& s = presenter.State();
    std::string out;
    out = "{\"projScale\":";
    // Doubles go through AppendJsonNumber because std::to_string prints six decimals: a scale of
    // 0.00012345 would come out as 0.000123. Integers use std::to_string.
    AppendJsonNumber(out, s.View.ProjScale);
    out += ",\"projAngle\":";
    AppendJsonNumber(out, s.View.ProjAngle);
    out += ",\"projLength\":";
    AppendJsonNumber(out, s.View.ProjLength);
    out += ",\"originX\":" + std::to_string(s.View.OriginX);
    out += ",\"originY\":" + std::to_string(s.View.OriginY);
    out += ",\"surfaceWidth\":" + std::to_string(s.SurfaceWidth);
    out += ",\"surfaceHeight\":" + std::to_string(s.SurfaceHeight);
    out += ",\"running\":";
    out += s.Running ? "true" : "false";
    out += ",\"showOrbits\":";
    out += s.ShowOrbits ? "true" : "false";
    out += ",\"showLabels\":";
    out += s.ShowLabels ? "true" : "false";
    out += ",\"daysPerTick\":";
    AppendJsonNumber(out, s.DaysPerTick);
    out += ",\"interval\":" + std::to_string(s.Interval);
    out += ",\"textScale\":";
    AppendJsonNumber(out, TextScaleOf(s));
    out += ",\"centreName\":";
    AppendJsonString(out, s.CentreName);
    out += ",\"message\":";
    // The text stays in Info after it expires, so the clock decides: an expired message is
    // reported as an empty string.
    AppendJsonString(out, InfoIsLive(s.Info, TClock::now()) ? s.Info.FInfoText : std::string());
    out += ",\"framesPainted\":" + std::to_string(presenter.FramesPainted());
    out += ",\"touchInUse\":";
    out += s.Touch.InUse ? "true" : "false";
    out += ",\"timerActive\":";
    out += presenter.TickArmed() ? "true" : "false";
    out += ",\"dateMode\":";
    out += s.Date.On ? "true" : "false";
    out += ",\"date\":";
    AppendJsonString(out, s.Date.On ? FormatCivil(ShownCivil(s)) : std::string());
    out += ",\"skyView\":";
    out += s.Sky.On ? "true" : "false";
    out += ",\"place\":";
    AppendJsonString(out, s.Sky.Place.Name);
    out += ",\"latitude\":";
    AppendJsonNumber(out, s.Sky.Place.Latitude);
    out += ",\"longitude\":";
    AppendJsonNumber(out, s.Sky.Place.Longitude);
    out += ",\"planets\":[";
    for (size_t i = 0; i < s.Planets.size(); ++i) {
        const TPlanet& p = s.Planets[i];
        if (i != 0) out += ',';
        out += "{\"name\":";
        AppendJsonString(out, p.Name);
        out += ",\"angle\":";
        AppendJsonNumber(out, p.Angle);
        // Projected holds an offset from the view's origin. An origin Y of 390 and an offset of
        // -40 give 350 on the surface.
        out += ",\"x\":" + std::to_string(AddSaturated(s.View.OriginX, p.Projected.X));
        out += ",\"y\":" + std::to_string(AddSaturated(s.View.OriginY, p.Projected.Y));
        out += '}';
    }
    // Where the text of the frame on screen stands (message, status line, labels), as
    // [left, top, right, bottom), for the tests that keep the page's controls clear of it.
    out += "],\"texts\":[";
    if (const TDisplayList* shown = presenter.Shown()) {
        // Entries can be skipped, so the index can't tell whether a comma is due; the flag turns
        // false at the first box written.
        bool first = true;
        for (const TDrawEntry& e : shown->Entries) {
            if (e.Kind != TDrawKind::Text || e.Box.Empty()) continue;
            if (!first) out += ',';
            first = false;
            out += '[' + std::to_string(e.Box.Left) + ',' + std::to_string(e.Box.Top) + ',' +
                   std::to_string(e.Box.Right) + ',' + std::to_string(e.Box.Bottom) + ']';
        }
    }
    out += "],\"moonAngles\":[";
    // Only angles are written, so a reader has to match them to moons by their place in the table.
    for (size_t i = 0; i < s.Moons.size(); ++i) {
        if (i != 0) out += ',';
        AppendJsonNumber(out, s.Moons[i].Angle);
    }
    out += "]}";
    return out;
}
