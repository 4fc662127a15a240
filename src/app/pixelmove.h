#pragma once

#include <QImage>
#include <QRect>

// Moves the pixels of `area` of `image` by (dx, dy), within `area`: what moves past its edges
// is dropped, and the strips it leaves behind keep their old pixels for the caller to repaint.
// Returns false, having changed nothing, where it cannot: an image whose pixels are not whole
// bytes, or that is drawn at another scale than its pixels.
bool MovePixels(QImage& image, const QRect& area, int dx, int dy);
