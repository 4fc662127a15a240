#pragma once

// What the tests of the Qt canvas paint on: a small black image, and bodies and a state that
// draw nothing but what a test puts there.

#include <QFont>
#include <QImage>
#include <QPainter>
#include <cstdint>

#include "qtcanvas.h"
#include "shapecache.h"
#include "state.h"

namespace canvas_fixture {

constexpr int W = 400;
constexpr int H = 300;

// A black W x H image with whatever `draw` does on a Qt canvas over it, its discs copied from
// `shapes` when given.
template <typename F>
QImage Paint(F draw, TShapeCache* shapes = nullptr) {
    QImage img(W, H, QImage::Format_RGB32);
    img.fill(Qt::black);
    QPainter painter(&img);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(11);
    painter.setFont(font);
    {
        TQtCanvas canvas(painter, img.size(), img.size());
        canvas.SetShapeCache(shapes);
        draw(canvas);
    }
    painter.end();
    return img;
}

// A body whose disc has its centre at pixel (x, y) when the origin is at (0, 0).
inline TMoon Body(TColor color, int32_t x, int32_t y, int32_t radius) {
    TMoon b;
    b.Color = color;
    b.Projected.X = x;
    b.Projected.Y = y;
    b.Projected.Radius = radius;
    return b;
}

// The orbits off and the origin at the image's corner.
inline TState BareState() {
    TState s;
    s.ShowOrbits = false;
    s.View.OriginX = 0;
    s.View.OriginY = 0;
    return s;
}

}  // namespace canvas_fixture
