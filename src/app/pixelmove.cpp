#include "pixelmove.h"

#include <cstdlib>
#include <cstring>

bool MovePixels(QImage& image, const QRect& area, int dx, int dy) {
    const int depth = image.depth();
    if (image.isNull() || depth % 8 != 0 || image.devicePixelRatio() != 1.0) return false;
    const QRect within = area.intersected(image.rect());
    if (within.isEmpty()) return true;
    // Beyond the area's size nothing is left to move (and the arithmetic below stays small).
    if (std::abs(dx) >= within.width() || std::abs(dy) >= within.height()) return true;
    const int bytes = depth / 8;
    const qsizetype stride = image.bytesPerLine();
    const qsizetype length = static_cast<qsizetype>(within.width() - std::abs(dx)) * bytes;
    const int fromX = within.left() + (dx < 0 ? -dx : 0);
    const int toX = within.left() + (dx > 0 ? dx : 0);
    const int rows = within.height() - std::abs(dy);
    uchar* bits = image.bits();  // detaches a shared image once, before the rows are taken
    // Rows are taken in the order that never reads a row already written.
    for (int i = 0; i < rows; ++i) {
        const int row = dy > 0 ? rows - 1 - i : i;
        const int fromY = within.top() + (dy < 0 ? -dy : 0) + row;
        const int toY = within.top() + (dy > 0 ? dy : 0) + row;
        std::memmove(bits + toY * stride + static_cast<qsizetype>(toX) * bytes,
                     bits + fromY * stride + static_cast<qsizetype>(fromX) * bytes,
                     static_cast<size_t>(length));
    }
    return true;
}
