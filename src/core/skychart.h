#pragma once

#include <cstdint>

#include "color.h"
#include "hittest.h"
#include "sky.h"

class TCanvas;
struct TState;

// The sky view's chart (skychart.cpp): where it lies on the surface, how a direction of the
// sky falls on it, its painting, and which body a click on it names. The view around it, its
// keys and the facts: skyview.h.

// Where the chart lies on the surface: its middle and the radius of the horizon in pixels.
struct TSkyChart {
    int64_t CentreX = 0;
    int64_t CentreY = 0;
    int64_t Radius = 0;
};

// A body as the last painted chart shows it: its disc's middle and radius, if above the
// horizon.
struct TSkyMark {
    bool Shown = false;
    int64_t X = 0;
    int64_t Y = 0;
    int64_t Radius = 0;
};

// The chart's place on a surface of this size, keeping clear of the status line as the frame
// has laid it out (LayOutStatus), of the page's controls and leaving room for the letters of
// the directions.
TSkyChart SkyChartOf(const TState& s, const TCanvas& canvas);
// The surface point of an altitude and azimuth on the chart (below the horizon it lies
// outside the rim).
void SkyChartPoint(const TSkyChart& chart, double altitude, double azimuth, int64_t& x,
                   int64_t& y);
// The colour of the sky by the Sun's geometric altitude: day while the Sun's upper limb is up,
// then the civil, nautical and astronomical twilights, night below 18 degrees.
TColor SkyColour(double sunAltitude, double sunStandardAltitude);

// Paints the chart: the sky, the circles, the ecliptic, the Sun, the Moon with its lit part,
// the planets with their names, the directions.
void PaintSky(TCanvas& canvas, TState& s);

// The body whose mark on the last painted chart lies under (x, y), with a few pixels of
// slack: the Sun and the planets as the table's planets, the Moon as the first moon.
TBodyRef SkyBodyNear(const TState& s, int64_t x, int64_t y);
