// What only pixels show: the Qt canvas on a QImage, alone and under the scene painter and the
// info message, from ordinary discs to discs a billion pixels wide.

#include <QImage>
#include <QPainter>
#include <QtTest>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <random>

#include "canvas_fixture.h"
#include "form.h"
#include "painter.h"
#include "qtcanvas.h"
#include "state.h"

namespace {

using namespace canvas_fixture;

// Paints through a TCanvas onto an image of W by H pixels and judges the pixels against known
// colours or against geometry computed here in doubles. Shapes reach the canvas through the
// painter's functions, with bodies made by Body, or through direct calls with coordinates up to
// the ends of int64_t. Judge compares discs and half discs with the true circle, while CountOf and
// Near serve fills and lines. The image starts black, so a black pixel counts as untouched.
constexpr qint64 Two40 = qint64{1} << 40;

// Both this and At cut off the alpha byte, so a colour constant and a pixel compare equal whatever
// alpha the image stores.
QRgb Rgb(TColor c) { return ToQColor(c).rgb() & 0xFFFFFF; }
QRgb At(const QImage& img, int x, int y) { return img.pixel(x, y) & 0xFFFFFF; }

// Only exact matches count; a pixel blended at an edge does not. The result is W * H for a fully
// covered image and 0 for a colour that is absent.
int CountOf(const QImage& img, QRgb colour) {
    int n = 0;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) n += At(img, x, y) == colour;
    }
    return n;
}

// True if `colour` is found within one pixel of (x, y).
bool Near(const QImage& img, int x, int y, QRgb colour) {
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            // The bounds are tested first because pixel() has no valid result outside the image.
            // Neighbours beyond the edge are simply skipped.
            if (img.rect().contains(x + dx, y + dy) && At(img, x + dx, y + dy) == colour) {
                return true;
            }
        }
    }
    return false;
}

// The disc of radius |r| about (cx, cy), or its lower (half > 0) or upper (half < 0) half,
// against every pixel's centre: pixels clearly inside must carry the colour, pixels clearly
// outside must stay black; a band of `tolerance` pixels around each edge is not judged.
struct TShape {
    double cx;
    double cy;
    // Judge uses only the size of r. Its sign does not turn the half over, so for a negative
    // radius the caller must pass the opposite half.
    double r;
    int half;
};

// inside and outside count the pixels judged, right or wrong, so a test can tell whether there was
// anything to judge. wrong counts the mismatches, and first describes the earliest one for the
// failure message.
struct TVerdict {
    int inside = 0;
    int outside = 0;
    int wrong = 0;
    QString first;
};

TVerdict Judge(const QImage& img, const TShape& shape, QRgb colour, double tolerance) {
    TVerdict v;
    for (int y = 0; y < img.height(); ++y) {
        for (int x = 0; x < img.width(); ++x) {
            // The half pixel moves from the pixel's corner to its centre. py grows downwards, so
            // it is positive in the lower half.
            const double px = x + 0.5 - shape.cx;
            const double py = y + 0.5 - shape.cy;
            // Negative inside the circle and positive outside, in pixels. Even at a radius of 1e9
            // a double resolves about a ten-millionth of a pixel, so the reference is precise
            // enough.
            const double fromEdge = std::hypot(px, py) - std::fabs(shape.r);
            // Positive on the painted side of the diameter.
            const double side = shape.half == 0 ? 1e300 : (shape.half > 0 ? py : -py);
            // With r = 5000 and a tolerance of 1.5, a pixel 4998 from the centre is inside and one
            // at 5002 is outside, while one at 5001 is left unjudged. A full disc has side =
            // 1e300, so the diameter plays no part for it.
            const bool in = fromEdge < -tolerance && side > tolerance;
            const bool out = fromEdge > tolerance || side < -tolerance;
            if (!in && !out) continue;
            const bool painted = At(img, x, y) == colour;
            (in ? v.inside : v.outside) += 1;
            if (painted != in) {
                // The old value of the counter is tested, so the text is built for the first wrong
                // pixel only, even when thousands are wrong.
                if (v.wrong++ == 0) {
                    v.first = QStringLiteral("(%1, %2) should be %3")
                                  .arg(x)
                                  .arg(y)
                                  .arg(in ? QStringLiteral("painted") : QStringLiteral("black"));
                }
            }
        }
    }
    return v;
}

}  // namespace

// Several tests write the middle of the image as the literal (200, 150), while others use W / 2
// and H / 2. Whoever changes the size in the fixture has to adjust the literals as well.
class TestQtCanvas : public QObject {
    Q_OBJECT

private slots:
    void moonShowsOverTheFirstHalfOnly_data() {
        QTest::addColumn<bool>("lowerFirst");
        QTest::newRow("lower half first") << true;
        QTest::newRow("upper half first") << false;
    }

    void moonShowsOverTheFirstHalfOnly() {
        QFETCH(bool, lowerFirst);
        const TState s = BareState();
        const TMoon planet = Body(clBlue, 200, 150, 40);
        const TMoon moon = Body(clSilver, 200, 150, 10);
        // The moon is drawn between the planet's two halves, so it covers the first and is covered
        // by the second. This order is how a moon comes to pass in front of the planet or behind
        // it.
        const QImage img = Paint([&](TCanvas& c) {
            DrawHalfDisc(c, s, planet, lowerFirst);
            DrawMoon(c, s, moon);
            DrawHalfDisc(c, s, planet, !lowerFirst);
        });
        // Both rows are 5 pixels from the centre, inside the moon's radius of 10 and clear of the
        // diameter at 150. With the lower half first, 155 shows the moon and 145 the upper half
        // painted over it.
        const int shown = lowerFirst ? 155 : 145;
        const int hidden = lowerFirst ? 145 : 155;
        QCOMPARE(At(img, 200, shown), Rgb(clSilver));
        QCOMPARE(At(img, 200, hidden), Rgb(clBlue));
        // 120 and 180 lie 30 pixels out, beyond the moon but within the planet's radius of 40; 100
        // lies 50 out and stays black.
        QCOMPARE(At(img, 200, 120), Rgb(clBlue));
        QCOMPARE(At(img, 200, 180), Rgb(clBlue));
        QCOMPARE(At(img, 200, 100), Rgb(clBlack));
    }

    void infoTextIsWhiteFromTenTen() {
        TInfo info;
        // The same time is used to set and to paint the message, so its age is zero and it cannot
        // have expired.
        const TTime now{};
        SetInfo(info, "Orbitrax\rSlunce", now);
        const QImage img = Paint([&](TCanvas& c) { PaintInfo(c, info, now); });
        int white = 0;
        int secondLine = 0;
        QRect lit;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const QColor p = img.pixelColor(x, y);
                if (p == Qt::black) continue;
                // The union grows into the box around all lit pixels; a default QRect is empty and
                // adds nothing.
                lit |= QRect(x, y, 1, 1);
                QCOMPARE(p.red(), p.green());  // grey levels of white only
                QCOMPARE(p.green(), p.blue());
                white += p == Qt::white;
                // The lines are 15 pixels apart from y = 10, so the second begins at 25. Text that
                // ignored the \r would leave these rows almost empty.
                secondLine += y >= 25;
            }
        }
        // The number is small because smoothed letters have few pixels of pure white.
        QVERIFY(white > 5);
        QVERIFY(secondLine > 20);
        QVERIFY2(lit.left() >= 10 && lit.top() >= 10, qPrintable(QString::number(lit.top())));
        // The slack allows for the space a font leaves beside and above its first letter.
        QVERIFY(lit.left() <= 12 && lit.top() <= 16);
        QVERIFY(lit.bottom() < 10 + 15 + 15);
    }

    void halfDiscs_data() {
        QTest::addColumn<bool>("lower");
        QTest::addColumn<int>("radius");
        QTest::addColumn<bool>("belowFilled");
        QTest::newRow("lower") << true << 30 << true;
        QTest::newRow("upper") << false << 30 << false;
        // A negative scale gives a negative radius: the picture turns by half a turn.
        QTest::newRow("lower, negative radius") << true << -30 << false;
        QTest::newRow("upper, negative radius") << false << -30 << true;
    }

    void halfDiscs() {
        QFETCH(bool, lower);
        QFETCH(int, radius);
        QFETCH(bool, belowFilled);
        const TState s = BareState();
        const TMoon body = Body(clRed, 200, 150, radius);
        const QImage img = Paint([&](TCanvas& c) { DrawHalfDisc(c, s, body, lower); });
        const QRgb below = belowFilled ? Rgb(clRed) : Rgb(clBlack);
        const QRgb above = belowFilled ? Rgb(clBlack) : Rgb(clRed);
        // The distances stay below the radius of 30, and the smallest is 2 so that the row of the
        // diameter, which belongs to the outline, is not touched.
        for (int d : {2, 10, 25}) {
            QCOMPARE(At(img, 200, 150 + d), below);
            QCOMPARE(At(img, 200, 150 - d), above);
            // A second column, off the axis: for d = 25 the point is 20 left and 13 down, about 24
            // from the centre and so still inside.
            QCOMPARE(At(img, 200 - 20, 150 + d / 2 + 1), below);
        }
        // The diameter belongs to the outline, in the body's colour, on the row of the centre
        // or its neighbour.
        QVERIFY(Near(img, 180, 150, Rgb(clRed)) && Near(img, 220, 150, Rgb(clRed)));
        // 35 lies beyond the radius, so neither direction may show colour there, whichever half
        // was drawn.
        QCOMPARE(At(img, 200, 150 + 35), Rgb(clBlack));
        QCOMPARE(At(img, 200, 150 - 35), Rgb(clBlack));
    }

    void orbitsAreGrey() {
        std::mt19937 random(7);
        TState s;
        FormCreate(s, random);
        // The size is set before painting because the Sun is then expected at the middle of W by
        // H.
        FormResize(s, W, H);
        const QImage with = Paint([&](TCanvas& c) { PaintScene(c, s, s.Planets, s.Moons); });
        QVERIFY(CountOf(with, 0x4E4E4E) > 200);
        QCOMPARE(At(with, W / 2, H / 2), Rgb(clYellow));
        // Only this flag differs between the two pictures, so the grey counted in the first must
        // come from the orbits. The Sun has to look the same in both.
        s.ShowOrbits = false;
        const QImage without = Paint([&](TCanvas& c) { PaintScene(c, s, s.Planets, s.Moons); });
        QCOMPARE(CountOf(without, 0x4E4E4E), 0);
        QCOMPARE(At(without, W / 2, H / 2), Rgb(clYellow));
    }

    // Discs far larger than the surface are drawn as the true circle: Qt's own arcs would be
    // off by hundreds of pixels at these sizes. The circle passes through the middle of the
    // image in the direction given, or its diameter does.
    void hugeDiscsFollowTheTrueCircle_data() {
        QTest::addColumn<double>("radius");
        QTest::addColumn<double>("direction");  // degrees, screen y down, from the middle
        QTest::addColumn<int>("half");          // 0 full, 1 lower, -1 upper (DrawHalfDisc)
        QTest::addColumn<bool>("onDiameter");   // centre level with the middle instead
        struct Row {
            const char* name;
            double r;
            double dir;
            int half;
            bool onDiameter;
        };
        // Most full discs have their edge, not their centre, in the image, since that is where an
        // error in the arc would show. In the row ending in "nothing" the lower edge crosses the
        // image, but the upper half ends about 866025 pixels above it.
        const Row rows[] = {
            {"full 1e3 (drawn by Qt)", 1e3, 30, 0, false},
            {"full 5e3", 5e3, 30, 0, false},
            {"full 1e4", 1e4, 250, 0, false},
            {"full 1e6", 1e6, 30, 0, false},
            {"full 1e6 up-left", 1e6, 200, 0, false},
            {"full 1e9", 1e9, 30, 0, false},
            {"full 1e9 straight up", 1e9, 270, 0, false},
            {"lower 5e3 across the diameter", 5e3, 0, 1, true},
            {"upper 5e3 across the diameter", 5e3, 180, -1, true},
            {"lower 1e6 across the diameter", 1e6, 0, 1, true},
            {"upper 1e9 across the diameter", 1e9, 180, -1, true},
            {"lower 1e6, negative radius", -1e6, 0, 1, true},
            {"lower 1e9, negative radius", -1e9, 180, 1, true},
            {"lower 1e6, centre above", 1e6, 240, 1, false},
            {"lower 1e9, centre above", 1e9, 300, 1, false},
            {"upper 1e6, centre above: nothing", 1e6, 240, -1, false},
            {"upper 1e6, centre below", 1e6, 120, -1, false},
        };
        for (const Row& r : rows) {
            QTest::newRow(r.name) << r.r << r.dir << r.half << r.onDiameter;
        }
    }

    void hugeDiscsFollowTheTrueCircle() {
        QFETCH(double, radius);
        QFETCH(double, direction);
        QFETCH(int, half);
        QFETCH(bool, onDiameter);
        const double a = direction * std::numbers::pi / 180.0;
        const double r = std::fabs(radius);
        // The centre is put one radius away in the given direction, so the edge passes the middle.
        // For r = 1e6 and 30 degrees it is 866025 to the right of the middle and 500000 below it.
        const int32_t cx = static_cast<int32_t>(std::nearbyint(W / 2 + r * std::cos(a)));
        const int32_t cy =
            onDiameter ? H / 2 : static_cast<int32_t>(std::nearbyint(H / 2 + r * std::sin(a)));
        const int32_t ri = static_cast<int32_t>(radius);
        const TState s = BareState();
        const TMoon body = Body(clAqua, cx, cy, ri);
        const QImage img = Paint([&](TCanvas& c) {
            if (half == 0) {
                DrawMoon(c, s, body);
            } else {
                DrawHalfDisc(c, s, body, half > 0);
            }
        });
        // Under a negative radius the half drawn is the other one.
        const int shown = ri < 0 ? -half : half;
        // The rounded centre is passed on, so rounding cx and cy is no source of error. The 1.5
        // pixels allow only for how the edge itself is drawn.
        const TVerdict v =
            Judge(img, {double(cx), double(cy), double(ri), shown}, Rgb(clAqua), 1.5);
        QVERIFY2(v.wrong == 0,
                 qPrintable(QStringLiteral("%1 wrong pixels, first %2").arg(v.wrong).arg(v.first)));
        // The row's name is part of the test: its ending decides whether an empty image is
        // expected, so renaming a row can change the result.
        const bool nothing = QByteArray(QTest::currentDataTag()).endsWith("nothing");
        // No wrong pixel would prove little if nearly all of them lay on one side. Both sides
        // therefore need more than 5000 judged pixels, except where nothing is to be drawn.
        QVERIFY(nothing ? v.inside == 0 : v.inside > 5000 && v.outside > 5000);
    }

    void hugeDiscsCoveringTheSurfaceFillIt() {
        const TState s = BareState();
        // At the largest radius 200 + r no longer fits into 32 bits, so the corners of the disc
        // have to be worked out in 64.
        for (int32_t r : {5000, 1000000, 1000000000, std::numeric_limits<int32_t>::max()}) {
            const QImage full =
                Paint([&](TCanvas& c) { DrawMoon(c, s, Body(clNavy, 200, 150, r)); });
            QCOMPARE(CountOf(full, Rgb(clNavy)), W * H);
            // The lower half of a disc centred far above covers everything too.
            const QImage half =
                Paint([&](TCanvas& c) { DrawHalfDisc(c, s, Body(clNavy, 100, -3000, r), true); });
            QCOMPARE(CountOf(half, Rgb(clNavy)), W * H);
        }
        // Corners of the 64-bit range: the inscribed disc holds the whole image.
        constexpr int64_t lo = std::numeric_limits<int64_t>::min();
        constexpr int64_t hi = std::numeric_limits<int64_t>::max();
        const QImage extreme = Paint([&](TCanvas& c) {
            // Pen and brush share the colour, so the outline counts as part of the filled area.
            c.SetPenColor(clNavy);
            c.SetBrushColor(clNavy);
            c.SetBrushStyle(TBrushStyle::bsSolid);
            // The width of this box is 2^64 - 1, which int64_t cannot hold; a plain right - left
            // would overflow.
            c.Ellipse(lo, lo, hi, hi);
        });
        QCOMPARE(CountOf(extreme, Rgb(clNavy)), W * H);
    }

    void shapesFarOffDrawNothing() {
        constexpr int64_t lo = std::numeric_limits<int64_t>::min();
        constexpr int64_t hi = std::numeric_limits<int64_t>::max();
        // The centre below is at (-750000, -750000), about 1060660 from the image's corner. A disc
        // of radius 1000000 ends some 60000 pixels short of it, although its box reaches 250000 to
        // the right and down. A test of the box alone would not settle this case.
        const double R = 1e6;
        // The disc's bounding box holds the image, the disc does not reach it.
        const int64_t nearX = -static_cast<int64_t>(R * 0.75);
        const QImage img = Paint([&](TCanvas& c) {
            c.SetPenColor(clRed);
            c.SetBrushColor(clRed);
            c.SetBrushStyle(TBrushStyle::bsSolid);
            const int64_t far = int64_t{1} << 50;
            // The radii run from ordinary to 2^40. Even the largest is a thousandth of the
            // distance 2^50, so none of the far shapes comes near the image.
            for (int64_t r : {int64_t{20}, int64_t{5000}, int64_t{1000000}, int64_t{1} << 40}) {
                c.Ellipse(far - r, far - r, far + r, far + r);
                c.Ellipse(-far - r, 150 - r, -far + r, 150 + r);
                // The two points after the box lie level with the centre, first right and then
                // left, which selects the upper half.
                c.Pie(far - r, -far - r, far + r, -far + r, far + r, -far, far - r, -far);
                // The upper half of a disc whose lower edge touches the image.
                c.Pie(200 - r, -2 * r, 200 + r, 0, 200 + r, -r, 200 - r, -r);
            }
            c.Ellipse(nearX - 1000000, nearX - 1000000, nearX + 1000000, nearX + 1000000);
            // Shapes touching the ends of the range leave no room for arithmetic: adding 1 to hi
            // or taking 1 from lo overflows.
            c.Ellipse(hi - 10, hi - 10, hi, hi);
            c.Ellipse(lo, lo, lo + 10, lo + 10);
            c.Pie(lo, lo, lo + 1000, lo + 1000, lo, lo + 500, lo + 1000, lo + 500);
            c.Pie(hi - 5, 0, hi, 5, hi, 2, hi - 5, 2);
            c.Rectangle(hi - 10, hi - 10, hi, hi);
            c.Rectangle(lo, 0, lo + 10, 10);
            c.TextOut(Two40, 10, "daleko");
            c.TextOut(-Two40, 10, "daleko");
            // Adding the height of the text to this y would overflow, and a wrapped result could
            // land anywhere.
            c.TextOut(10, hi, "daleko");
            c.TextOut(10, lo, "daleko");
            c.MoveTo(lo, lo);
            c.LineTo(lo + 1, hi);  // left of the image all the way
            c.MoveTo(hi, lo);
            c.LineTo(hi, hi);
            // This line spans the whole width, but 10 pixels above the image; the last one does
            // the same below it. Clipping in x alone would not reject them.
            c.MoveTo(-Two40, -10);
            c.LineTo(Two40, -10);
            c.MoveTo(Two40, Two40);  // its extension runs through the image, it does not
            c.LineTo(2 * Two40, 2 * Two40);
            c.MoveTo(-Two40, H + 10);
            c.LineTo(Two40, H + 10);
        });
        QCOMPARE(CountOf(img, Rgb(clBlack)), W * H);
    }

    void linesFromFarAwayClip_data() {
        QTest::addColumn<qint64>("x0");
        QTest::addColumn<qint64>("y0");
        QTest::addColumn<qint64>("x1");
        QTest::addColumn<qint64>("y1");
        // 2^38, so 4 * k is 2^40 again. As a power of two it keeps 3 * k / 4 and 7 * k / 4 whole
        // numbers, and the slopes exact.
        const qint64 k = Two40 / 4;
        QTest::newRow("horizontal") << -Two40 << qint64{150} << Two40 << qint64{150};
        QTest::newRow("vertical") << qint64{200} << Two40 << qint64{200} << -Two40;
        QTest::newRow("diagonal") << -Two40 << -Two40 << Two40 << Two40;
        // The ends lie symmetrically about (200, 150), so the exact line passes through that
        // point; rounding while clipping would show as a shift there.
        QTest::newRow("slope 3/4 through the middle")
            << 200 - 4 * k << 150 - 3 * k << 200 + 4 * k << 150 + 3 * k;
        QTest::newRow("slope -7/3 through the middle")
            << 200 - 3 * k / 4 << 150 + 7 * k / 4 << 200 + 3 * k / 4 << 150 - 7 * k / 4;
        QTest::newRow("from inside out")
            << qint64{200} << qint64{150} << 200 + Two40 << 150 + Two40;
    }

    void linesFromFarAwayClip() {
        QFETCH(qint64, x0);
        QFETCH(qint64, y0);
        QFETCH(qint64, x1);
        QFETCH(qint64, y1);
        const QImage img = Paint([&](TCanvas& c) {
            c.SetPenColor(clOrbit);
            c.MoveTo(x0, y0);
            c.LineTo(x1, y1);
        });
        const QRgb grey = Rgb(clOrbit);
        // The true line, with the parameter t along it in [0, 1].
        const double dx = static_cast<double>(x1) - static_cast<double>(x0);
        const double dy = static_cast<double>(y1) - static_cast<double>(y0);
        const double length = std::hypot(dx, dy);
        int on = 0;
        for (int y = 0; y < H; ++y) {
            for (int x = 0; x < W; ++x) {
                const double px = x - static_cast<double>(x0);
                const double py = y - static_cast<double>(y0);
                // The cross product divided by the length is the distance from the line in pixels,
                // whatever the slope. t is 0 at the start and 1 at the end.
                const double across = std::fabs(px * dy - py * dx) / length;
                const double t = (px * dx + py * dy) / (length * length);
                const bool onLine = At(img, x, y) == grey;
                on += onLine;
                if (onLine) {
                    QVERIFY2(across <= 1.0 && t >= -1e-9,
                             qPrintable(QStringLiteral("(%1, %2) off the line").arg(x).arg(y)));
                }
            }
        }
        // Every step along the visible part has its pixel.
        QVERIFY(on >= 100);
        // A steep line is followed row by row and any other column by column, so each step has one
        // point and a gap cannot hide between two steps.
        const bool steep = std::fabs(dy) > std::fabs(dx);
        const int along = steep ? H : W;
        for (int i = 0; i < along; i += 7) {
            // The point of the line at this column (or row).
            const double tt =
                steep ? (i - static_cast<double>(y0)) / dy : (i - static_cast<double>(x0)) / dx;
            // The line starting inside the image has no pixels before its start; there tt is
            // negative and the column is skipped.
            if (tt < 0.0 || tt > 1.0) continue;
            // The coordinates reach about 2^41 and a double carries 53 bits, so the rounding error
            // stays far below one pixel.
            const double other =
                steep ? static_cast<double>(x0) + tt * dx : static_cast<double>(y0) + tt * dy;
            const int o = static_cast<int>(std::floor(other));
            // Near looks one pixel to each side, so points on the border or beyond it are not
            // required to be drawn.
            if (o < 1 || o >= (steep ? W : H) - 1) continue;
            QVERIFY2(steep ? Near(img, o, i, grey) : Near(img, i, o, grey),
                     qPrintable(QStringLiteral("gap at %1").arg(i)));
        }
    }

    void extremeLinesDoNotCrash() {
        constexpr int64_t lo = std::numeric_limits<int64_t>::min();
        constexpr int64_t hi = std::numeric_limits<int64_t>::max();
        const QImage img = Paint([&](TCanvas& c) {
            c.SetPenColor(clOrbit);
            // The pairs of these values give 64 starting points, including lines of no length
            // where a equals b, and lines whose extent, hi - lo, does not fit into int64_t.
            const int64_t ends[] = {lo, lo + 1, -Two40, 0, 150, Two40, hi - 1, hi};
            for (int64_t a : ends) {
                for (int64_t b : ends) {
                    c.MoveTo(a, b);
                    c.LineTo(b, a);
                    // The masks give 0 to 255, so the sums stay within range while the end point
                    // still varies.
                    c.LineTo(hi - (a & 0xFF), lo + (b & 0xFF));
                }
            }
        });
        // The size was never in doubt; the test passes by getting this far.
        QCOMPARE(img.size(), QSize(W, H));
    }
};

// Drawing text needs the fonts of a GUI application, so the guiless main would not do here.
QTEST_MAIN(TestQtCanvas)
#include "test_qtcanvas.moc"
