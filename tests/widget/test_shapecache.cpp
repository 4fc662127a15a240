// Discs and half discs written from the shape cache against the same shapes drawn afresh.

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <random>
#include <vector>

#include "canvas_fixture.h"
#include "painter.h"
#include "qtcanvas.h"
#include "shapecache.h"
#include "state.h"

using namespace canvas_fixture;

class TestShapeCache : public QObject {
    Q_OBJECT

private slots:
    // A disc or half disc copied from the cache lights exactly the pixels QPainter lights when
    // it rasterises the shape there: every size the cache keeps, odd and even, both halves and
    // both signs of the radius, at places across the surface, over its edges and under a clip
    // that cuts the shape; each shape drawn twice, the second time from the cache.
    void cachedShapesAreTheShapesDrawn() {
        std::mt19937 random(7);
        std::uniform_int_distribution<int> x(-40, W + 40);
        std::uniform_int_distribution<int> y(-40, H + 40);
        TShapeCache shapes;
        const TState s = BareState();
        // Every size up to the Sun's at the start scale, then larger ones by steps.
        std::vector<int> radii;
        for (int r = -3; r <= 96; ++r) radii.push_back(r);
        for (int r = 100; r <= static_cast<int>(TShapeCache::MaxSize) / 2 + 2; r += 7) {
            radii.push_back(r);
        }
        for (const int radius : radii) {
            std::vector<TMoon> bodies;
            for (int k = 0; k < 9; ++k) {
                // A shape is copied only where it lies wholly on the surface.
                const bool large = radius > H / 4;
                bodies.push_back(Body(k % 2 ? clRed : clAqua,
                                      large ? W / 2 + x(random) % 9 : x(random),
                                      large ? H / 2 + y(random) % 4 : y(random), radius));
            }
            auto draw = [&](TCanvas& c) {
                for (int pass = 0; pass < 2; ++pass) {
                    for (size_t k = 0; k < bodies.size(); ++k) {
                        if (k == 5) c.ClipTo(W / 3, H / 3, W - W / 3 + radius % 7, H - H / 4);
                        if (k == 7) c.ClipTo(W / 2, H / 2, W / 2 + 40 + radius % 5, H / 2 + 30);
                        if (k % 3 == 0) {
                            DrawMoon(c, s, bodies[k]);
                        } else {
                            DrawHalfDisc(c, s, bodies[k], k % 3 == 1);
                        }
                    }
                    c.Unclip();
                }
            };
            const QImage drawn = Paint(draw);
            const QImage copied = Paint(draw, &shapes);
            QVERIFY2(drawn == copied, qPrintable(QStringLiteral("radius %1").arg(radius)));
        }
        QVERIFY(shapes.Kept() > 0);
    }

    // A disc as large as the sky's, written from the runs kept for it in colours that change
    // from draw to draw (the sky's follows the Sun), outline and fill each its own, under clips
    // that cut it: the pixels of the disc drawn afresh in each draw's colours.
    void largeDiscInChangingColours() {
        constexpr int Side = 1100;
        auto paint = [](TShapeCache* shapes) {
            QImage img(Side, Side, QImage::Format_RGB32);
            img.fill(Qt::black);
            QPainter painter(&img);
            {
                TQtCanvas canvas(painter, img.size(), img.size());
                canvas.SetShapeCache(shapes);
                const TColor colours[] = {clNavy, clBlue, clTeal, clGray};
                for (int k = 0; k < 4; ++k) {
                    if (k == 1) canvas.ClipTo(300, 200, 700, 650);
                    if (k == 3) canvas.ClipTo(0, 990, Side, Side);
                    canvas.SetPenColor(colours[(k + 1) % 4]);
                    canvas.SetBrushColor(colours[k]);
                    canvas.SetBrushStyle(TBrushStyle::bsSolid);
                    canvas.Ellipse(50, 50, 1051, 1051);
                    canvas.Unclip();
                }
            }
            painter.end();
            return img;
        };
        TShapeCache shapes;
        QCOMPARE(paint(&shapes), paint(nullptr));
        QCOMPARE(shapes.Kept(), size_t{1});
    }
};

QTEST_MAIN(TestShapeCache)
#include "test_shapecache.moc"
