/*
 * Packs red, green and blue into one 32-bit number, takes them out again, and names a set of fixed
 * colours, all as compile-time constants.
 */
#pragma once

#include <cstdint>

// A colour laid out 0x00BBGGRR: red in the lowest byte, blue in the third.
using TColor = uint32_t;

// The parts are not masked, so each must be 0 to 255: an r of 256 would set green's lowest bit.
// Yellow, (255, 255, 0), becomes 0x0000FFFF.
constexpr TColor RGBColor(uint32_t r, uint32_t g, uint32_t b) { return r | (g << 8) | (b << 16); }
constexpr uint32_t RedOf(TColor c) { return c & 0xFF; }
constexpr uint32_t GreenOf(TColor c) { return (c >> 8) & 0xFF; }
constexpr uint32_t BlueOf(TColor c) { return (c >> 16) & 0xFF; }

constexpr TColor clBlack = RGBColor(0, 0, 0);
constexpr TColor clWhite = RGBColor(255, 255, 255);
constexpr TColor clYellow = RGBColor(255, 255, 0);
constexpr TColor clOlive = RGBColor(128, 128, 0);
constexpr TColor clMaroon = RGBColor(128, 0, 0);
constexpr TColor clBlue = RGBColor(0, 0, 255);
constexpr TColor clRed = RGBColor(255, 0, 0);
constexpr TColor clPurple = RGBColor(128, 0, 128);
constexpr TColor clNavy = RGBColor(0, 0, 128);
constexpr TColor clGreen = RGBColor(0, 128, 0);
constexpr TColor clAqua = RGBColor(0, 255, 255);
constexpr TColor clTeal = RGBColor(0, 128, 128);
constexpr TColor clSilver = RGBColor(192, 192, 192);
constexpr TColor clGray = RGBColor(128, 128, 128);
// The orbit rings.
constexpr TColor clOrbit = 0x4E4E4E;
