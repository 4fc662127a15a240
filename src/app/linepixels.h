#pragma once

#include <cstdint>

// One-pixel aliased polylines written straight into the pixels of a 32-bit image.
//
// They light exactly the pixels that Qt's raster engine lights for QPainter::drawPolyline with
// a cosmetic pen of width 1 and square caps (its cosmetic stroker's fixed-point steps, caps,
// and its rules for the pixel where two segments meet), but only those within a clip box.
// Qt walks every pixel of a segment each time the segment is drawn, under whatever clip; a
// frame repainted in many rectangles draws a long orbit segment under each one it crosses.
// This walks only the pixels within the box. The colour is stored as it is: opaque colours
// only, as the raster engine's source-over leaves them.

struct TLinePixels {
    // The largest image, in pixels each way: Qt's 16.16 steps across it stay within 32 bits.
    static constexpr int32_t MostSide = 16384;

    uint32_t* Bits = nullptr;  // the pixel at (0, 0)
    int64_t Stride = 0;        // pixels from one row to the next
    // The image's size: segments are cut a pixel around it before they are walked, and
    // that cut decides where a segment that leaves it lights its pixels.
    int32_t Width = 0;
    int32_t Height = 0;
    // The pixels that may be written, inclusive, in the image's coordinates; empty when
    // Right < Left or Bottom < Top.
    int32_t Left = 0;
    int32_t Top = 0;
    int32_t Right = -1;
    int32_t Bottom = -1;
};

struct TLinePoint {
    int32_t x;
    int32_t y;
};

// The polyline through `count` points (fewer than two draw nothing), in the image's
// coordinates, on an image at most MostSide pixels each way.
void DrawLinePixels(const TLinePixels& target, const TLinePoint* points, int count, uint32_t color);
