#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "bodies.h"
#include "click.h"
#include "datemode.h"
#include "info.h"
#include "language.h"
#include "mouse.h"
#include "skyview.h"
#include "status.h"
#include "touch.h"
#include "trans3d.h"
#include "view.h"

// Everything the running program knows. The window owns one; every test makes its own.
struct TState {
    // The view, changed by start-up, the reset key, drags and the follow rule.
    TView View;

    // The bodies and the followed one.
    TPlanetTable Planets{};
    TMoonTable Moons{};
    TPoint3 SunPosition{};  // the Sun stands at the world origin for good
    // Empty until the first centre command, then " " (free centre) or the Name of the planet
    // that stays in the middle of the surface. Moons are never followed.
    std::string CentreName;

    // The frame loop.
    double DaysPerTick = 1.0;  // unbounded, zero and negative included
    bool Running = true;
    bool ShowOrbits = true;
    uint32_t Interval = 50;  // milliseconds between ticks, never below 5
    bool FFirstPaint = true;

    // Painting order of the planets: entry 0 is the Sun, entries 1..9 the planets by
    // decreasing world x, kept from frame to frame.
    std::array<int32_t, PlanetCount> DrawOrder{0, 1, 2, 3, 4, 5, 6, 7, 8, 9};

    TDragState Drag;
    TInfo Info;

    // Size of the drawing surface in pixels.
    int32_t SurfaceWidth = 0;
    int32_t SurfaceHeight = 0;

    // Decimal separator of the user's locale, used in every message.
    std::string DecimalSeparator = ".";
    // The language of every text shown (ShownLanguage of the choice, language.h).
    TLanguage Language = TLanguage::Czech;
    TLanguageChoice LanguageChoice;

    // Name labels next to the bodies.
    bool ShowLabels = false;
    // The size of the message, the status line and the labels: an index into TextScales
    // (commands.h), 0 for the normal size.
    int32_t TextSize = 0;

    // The status line at the bottom, and the simulated days that have passed.
    TStatusLine Status;
    // A left click on a body, waiting for the double-click interval.
    TClickState Click;
    // The real positions at a date, and the entry that reads one.
    TDateMode Date;
    // Fingers on the page, and the edges its controls cover.
    TTouchState Touch;
    // The sky from a place, and the entry that names the place.
    TSkyView Sky;
};
