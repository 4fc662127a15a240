#pragma once

#include <array>
#include <cstdint>

#include "bodies.h"
#include "info.h"
#include "status.h"
#include "trans3d.h"

struct TState;

// Everything one painted frame depends on, in a fixed-size value that is cheap to take and
// to compare, so the window can skip repainting a surface that would come out the same
// (paused motion, zero days per tick) and still repaint at once when anything shown changes.
// The constants of the body tables (names, sizes, colours, orbit shapes) never change and
// are left out.
struct TFrameKey {
    TMatrix4 ViewMatrix{};
    int64_t OriginX = 0;
    int64_t OriginY = 0;
    std::array<TProjected, PlanetCount> Planets{};
    std::array<TProjected, MoonCount> Moons{};
    // Orbits are drawn around these; a moon's follows its planet.
    std::array<TPoint3, PlanetCount> PlanetCentres{};
    std::array<TPoint3, MoonCount> MoonCentres{};
    // The painting order is sorted by the planets' world x at every paint.
    std::array<double, PlanetCount> PlanetX{};
    std::array<int32_t, PlanetCount> DrawOrder{};
    bool ShowOrbits = false;
    bool ShowLabels = false;
    int32_t TextSize = 0;
    bool FirstPaint = false;
    int32_t SurfaceWidth = 0;
    int32_t SurfaceHeight = 0;
    // The screen the surface is shown on, which the frame clears at least (PaintScene): the
    // platform gives it with a resize, and the state does not hold it, so FrameKeyOf leaves it
    // to the presenter.
    int32_t ScreenWidth = 0;
    int32_t ScreenHeight = 0;
    // The edges under the page's controls, which the message, the status line and the labels
    // keep clear of.
    int32_t RightInset = 0;
    int32_t BottomInset = 0;
    // The status line's text is made of these alone.
    bool StatusShown = false;
    TStatusKey Status;
    bool InfoLive = false;
    uint64_t InfoSerial = 0;
    // The labels' names and the message's page footer are in it.
    TLanguage Language = TLanguage::Czech;
    // The sky view's chart is made of the moment and the place.
    bool SkyOn = false;
    double SkyMoment = 0.0;
    double SkyLatitude = 0.0;
    double SkyLongitude = 0.0;

    // Doubles compare by value: a NaN anywhere makes two keys differ, which only costs a paint.
    friend bool operator==(const TFrameKey&, const TFrameKey&) = default;
};

// The key of the frame that PaintFrame would paint from `s` at `now`. Allocates nothing.
TFrameKey FrameKeyOf(const TState& s, TTime now);
