#pragma once

// Where the moons other than the Moon really are: the direction from the planet's centre to
// the moon, projected on the ecliptic of J2000, as its longitude in degrees in [0, 360), for
// moon k of the moon table (1 to MoonCount - 1) at a Julian Date of TT. ephemeris.h explains
// the angles; this is its part for the moons of the other planets.
double MoonDirectionLongitude(int moon, double jdTt);
