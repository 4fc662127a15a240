#pragma once

#include "ephemeris.h"

// Saturn's heliocentric place from the planetary theory VSOP87 (P. Bretagnon and G. Francou,
// Astronomy and Astrophysics 202, 309, 1988), for the sky seen from the Earth, where
// Standish's elements leave Saturn a tenth of a degree off. The longitude and latitude are in
// degrees for the mean ecliptic and equinox of the date (the theory's version D), the distance
// in AU, at a moment of TT (a Julian Date).
TEclipticPlace SaturnOfDate(double jdTt);
