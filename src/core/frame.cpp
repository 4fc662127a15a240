/*
 * Takes a snapshot by value of what a paint reads from the state, without changing it, so keys
 * from two moments show whether a repaint is needed.
 */
#include "frame.h"

#include "state.h"

TFrameKey FrameKeyOf(const TState& s, TTime now) {
    TFrameKey k;
    k.ViewMatrix = s.View.ViewMatrix;
    k.OriginX = s.View.OriginX;
    k.OriginY = s.View.OriginY;
    for (size_t i = 0; i < PlanetCount; ++i) {
        k.Planets[i] = s.Planets[i].Projected;
        k.PlanetCentres[i] = s.Planets[i].OrbitCentre;
        k.PlanetX[i] = s.Planets[i].Position.x;
    }
    for (size_t i = 0; i < MoonCount; ++i) {
        k.Moons[i] = s.Moons[i].Projected;
        k.MoonCentres[i] = s.Moons[i].OrbitCentre;
    }
    k.DrawOrder = s.DrawOrder;
    k.ShowOrbits = s.ShowOrbits;
    k.ShowLabels = s.ShowLabels;
    k.TextSize = s.TextSize;
    k.FirstPaint = s.FFirstPaint;
    k.SurfaceWidth = s.SurfaceWidth;
    k.SurfaceHeight = s.SurfaceHeight;
    k.RightInset = s.Touch.RightInset;
    k.BottomInset = s.Touch.BottomInset;
    k.StatusShown = s.Status.Shown;
    k.Status = StatusKeyOf(s);
    // FInfoVisible stays set past the message's expiry until a paint clears it, so liveness is
    // worked out at `now`.
    k.InfoLive = InfoIsLive(s.Info, now);
    // Reposting the shown text turns its page and raises the serial, so the key still differs.
    k.InfoSerial = s.Info.FInfoSerial;
    k.Language = s.Language;
    k.SkyOn = s.Sky.On;
    // With the sky off these stay zero, so the moment and place add no difference to the top
    // view's key.
    if (s.Sky.On) {
        k.SkyMoment = s.Date.MomentUt;
        k.SkyLatitude = s.Sky.Place.Latitude;
        k.SkyLongitude = s.Sky.Place.Longitude;
    }
    return k;
}
