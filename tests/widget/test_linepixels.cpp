// One-pixel polylines written into an image's pixels against QPainter's own drawing of them.

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QtTest>
#include <random>
#include <vector>

#include "linepixels.h"
#include "qtcanvas.h"

namespace {

// The image's size, small for many cases at once, then larger for long segments.
int W = 97;
int H = 61;

QImage Blank() {
    QImage image(W, H, QImage::Format_RGB32);
    image.fill(QColor(10, 20, 30));
    return image;
}

// QPainter's polyline, under the clip rectangle when it is not empty.
QImage ByQPainter(const std::vector<TLinePoint>& points, QRect clip, QColor color) {
    QImage image = Blank();
    QPainter painter(&image);
    QPen pen(color, 1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    if (!clip.isEmpty()) painter.setClipRect(clip);
    std::vector<QPoint> q;
    for (const TLinePoint& p : points) q.emplace_back(p.x, p.y);
    painter.drawPolyline(q.data(), static_cast<int>(q.size()));
    return image;
}

QImage ByPixels(const std::vector<TLinePoint>& points, QRect clip, QColor color) {
    QImage image = Blank();
    const QRect box = clip.isEmpty() ? image.rect() : clip.intersected(image.rect());
    TLinePixels target;
    target.Bits = reinterpret_cast<uint32_t*>(image.bits());
    target.Stride = image.bytesPerLine() / 4;
    target.Width = W;
    target.Height = H;
    target.Left = box.left();
    target.Top = box.top();
    target.Right = box.right();
    target.Bottom = box.bottom();
    DrawLinePixels(target, points.data(), static_cast<int>(points.size()), color.rgb());
    return image;
}

QString Describe(const std::vector<TLinePoint>& points, QRect clip) {
    QString s = QStringLiteral("clip %1,%2 %3x%4:")
                    .arg(clip.x())
                    .arg(clip.y())
                    .arg(clip.width())
                    .arg(clip.height());
    for (const TLinePoint& p : points) s += QStringLiteral(" (%1,%2)").arg(p.x).arg(p.y);
    return s;
}

}  // namespace

class TestLinePixels : public QObject {
    Q_OBJECT

private slots:
    // Every pixel the same as QPainter's: polylines of two to a dozen points anywhere on the
    // image and a few pixels past its edges, long and short segments, steep and shallow ones,
    // turns back, repeated points, rings whose ends meet (no caps there, and the joint's rules
    // across the seam), each drawn whole and under clip rectangles that cut it (one pixel,
    // thin strips, over the edges).
    void polylinesLightQPaintersPixels_data() {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("height");
        QTest::addColumn<int>("cases");
        QTest::newRow("small") << 97 << 61 << 6000;
        QTest::newRow("long segments") << 700 << 420 << 400;
    }
    void polylinesLightQPaintersPixels() {
        QFETCH(int, width);
        QFETCH(int, height);
        QFETCH(int, cases);
        W = width;
        H = height;
        std::mt19937 random(11);
        std::uniform_int_distribution<int> x(-4, W + 4);
        std::uniform_int_distribution<int> y(-4, H + 4);
        std::uniform_int_distribution<int> step(-3, 3);
        std::uniform_int_distribution<int> count(2, 12);
        std::uniform_int_distribution<int> kind(0, 9);
        const QColor color(200, 150, 0);
        int compared = 0;
        for (int n = 0; n < cases; ++n) {
            std::vector<TLinePoint> points;
            const int k = kind(random);
            const int c = count(random);
            points.push_back({x(random), y(random)});
            for (int i = 1; i < c; ++i) {
                const TLinePoint last = points.back();
                if (k < 3) {
                    // Short steps: joints a pixel or two apart, repeated points.
                    points.push_back({last.x + step(random), last.y + step(random)});
                } else {
                    points.push_back({x(random), y(random)});
                }
            }
            if (k % 2 == 0 && points.size() >= 3) points.push_back(points.front());  // a ring
            std::vector<QRect> clips{QRect()};
            const int cx = x(random);
            const int cy = y(random);
            clips.emplace_back(cx, cy, 1, 1);
            clips.emplace_back(cx, -2, 3, H + 4);
            clips.emplace_back(-2, cy, W + 4, 2);
            clips.emplace_back(cx - 20, cy - 12, 40, 24);
            for (const QRect& clip : clips) {
                const QImage want = ByQPainter(points, clip, color);
                const QImage got = ByPixels(points, clip, color);
                if (want != got) QFAIL(qPrintable(Describe(points, clip)));
                ++compared;
            }
        }
        QCOMPARE(compared, cases * 5);
    }

    // The Qt canvas writes its lines into the pixels where it may: the same image as its
    // painter draws where it may not (an image format QPainter blends into through its spans),
    // with the painter moved by whole pixels and under the canvas's clip rectangles.
    void canvasLinesAreThePaintersLines() {
        W = 240;
        H = 160;
        std::mt19937 random(5);
        std::uniform_int_distribution<int> x(-30, W + 30);
        std::uniform_int_distribution<int> y(-30, H + 30);
        const QPoint moved(7, 5);
        auto paint = [&](QImage::Format format, unsigned seed) {
            QImage image(W + moved.x(), H + moved.y(), format);
            image.fill(Qt::black);
            QPainter painter(&image);
            painter.translate(moved);
            random.seed(seed);
            {
                TQtCanvas canvas(painter, QSize(W, H), QSize(W, H));
                for (int n = 0; n < 40; ++n) {
                    if (n % 10 == 3) canvas.ClipTo(n, n / 2, n + 90, n / 2 + 50);
                    if (n % 10 == 8) canvas.Unclip();
                    canvas.SetPenColor(n % 2 ? clRed : clAqua);
                    canvas.MoveTo(x(random), y(random));
                    for (int k = 0; k < 8; ++k) canvas.LineTo(x(random), y(random));
                    canvas.EndLines();
                }
                canvas.Unclip();
            }
            painter.end();
            return image.convertToFormat(QImage::Format_RGB32);
        };
        for (unsigned seed = 1; seed <= 20; ++seed) {
            QCOMPARE(paint(QImage::Format_RGB32, seed), paint(QImage::Format_ARGB32, seed));
        }
    }
};

QTEST_MAIN(TestLinePixels)
#include "test_linepixels.moc"
