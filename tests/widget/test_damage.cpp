// The law of partial repainting: a surface that was repainted only in the damage the window's
// presenter asked for is, byte for byte, the surface a full repaint of every frame gives. The
// presenter runs the window's frame loop (commands, ticks, its repaint requests); both images
// are painted through ReplayDisplayList, the code the window's paint event runs, onto RGB32
// images.

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QtTest>
#include <chrono>
#include <cstdint>
#include <functional>
#include <random>
#include <utility>
#include <vector>

#include "damage.h"
#include "displaylist.h"
#include "frmsystem.h"
#include "keyboard.h"
#include "pixelmove.h"
#include "presenter.h"
#include "../presenter_host.h"
#include "qtcanvas.h"
#include "textcache.h"

namespace {

using namespace std::chrono_literals;

// The window as the presenter sees it, painting into an image whatever it is asked to: at
// once, or before the next tick for a request that may wait, as Qt folds them.
class ImageHost : public TestHost {
public:
    // As the desktop by default: a followed body's frames are repainted in place, not moved.
    bool CanScroll() const override { return scroll; }
    void Repaint(const TDamage& damage, TWhen when) override {
        if (damage.Scrolls()) {
            // The surface's pixels move as the window moves them; what comes into view is
            // magenta until painted.
            ++scrolls;
            const int dx = damage.ScrollX;
            const int dy = damage.ScrollY;
            if (!MovePixels(partial, partial.rect(), dx, dy)) partial.fill(Qt::magenta);
            const int w = partial.width();
            const int h = partial.height();
            QPainter painter(&partial);
            painter.fillRect(dx > 0 ? QRect(0, 0, dx, h) : QRect(w + dx, 0, -dx, h), Qt::magenta);
            painter.fillRect(dy > 0 ? QRect(0, 0, w, dy) : QRect(0, h + dy, w, -dy), Qt::magenta);
        }
        if (when == TWhen::Now) {
            PaintNow();
        } else {
            later = true;
        }
    }

    void PaintNow() {
        later = false;
        const TPaintJob job = presenter->PaintRequested(*now);
        const QSize size(job.List->Basis.Width, job.List->Basis.Height);
        if (partial.size() != size) {
            partial = QImage(size, QImage::Format_RGB32);
            partial.fill(Qt::magenta);  // stands out wherever a repaint missed a pixel
        }
        if (!job.Damage->Everything) ++partialPaints;
        QPainter painter(&partial);
        painter.setFont(MessageFont());
        // As the window paints: text from its laid-out glyphs (the full paint lays it out anew).
        ReplayDisplayList(painter, *job.List, *job.Damage, &glyphs);
    }

    bool scroll = true;
    TPresenter* presenter = nullptr;
    const TTime* now = nullptr;
    bool later = false;
    QImage partial;
    TGlyphCache glyphs;
    int partialPaints = 0;
    int scrolls = 0;
};

// A scene: its surface, how many frames, what the user does before each of them, and at least
// how many frames repaint only in part (too few and the law was hardly put to the test).
struct Scene {
    const char* name;
    QSize size;
    int frames;
    std::function<void(TPresenter&, int, TTime)> act;
    int minPartial = 0;
    // At least how many frames moved the surface's pixels (a followed body).
    int minScrolls = 0;
};

// Runs the frames of a scene and checks the law after each; returns how many paints were made
// in part, to show that the law was put to the test.
int RunScene(const Scene& scene, uint32_t seed, bool scroll = true) {
    const QFont font = MessageFont();
    const QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &probe);
    ImageHost host;
    host.scroll = scroll;
    // Larger text measured in the font the canvas draws it in, as the window measures it.
    TPresenterOptions options;
    options.ScaledMeasure = [&](std::string_view t, double scale) {
        return MeasureText(QFontMetrics(ScaledFont(font, scale), &probe), t);
    };
    TMeasureCache measure(metrics);
    TPresenter presenter(
        host, [&](std::string_view t) { return measure(t); }, options);
    TTime now = TTime{} + 100h;
    host.presenter = &presenter;
    host.now = &now;
    std::mt19937 random(seed);
    presenter.Start(random, ".");
    presenter.Resize(scene.size.width(), scene.size.height(), 1920, 1080, now);

    for (int frame = 0; frame < scene.frames; ++frame) {
        if (host.later) host.PaintNow();
        scene.act(presenter, frame, now);
        if (host.later) host.PaintNow();
        if (host.tickActive) presenter.Tick(now);
        now += 50ms;

        const TDisplayList* shown = presenter.Shown();
        if (shown == nullptr) continue;
        QImage full(host.partial.size(), QImage::Format_RGB32);
        full.fill(Qt::magenta);
        {
            static const TDamage everything = [] {
                TDamage d;
                d.Everything = true;
                return d;
            }();
            QPainter painter(&full);
            painter.setFont(font);
            ReplayDisplayList(painter, *shown, everything);
        }
        if (host.partial != full) {
            qWarning("scene %s, frame %d: %lld damage rectangles pending", scene.name, frame,
                     static_cast<long long>(presenter.Pending().Rects.size()));
            return -1;
        }
    }
    if (scroll && host.scrolls < scene.minScrolls) {
        qWarning("scene %s: %d frames scrolled", scene.name, host.scrolls);
        return -1;
    }
    return host.partialPaints;
}

void Key(TPresenter& p, char32_t key, TTime now) {
    TKeyInput k;
    k.Character = key;
    p.Key(k, now);
}

void KeyDown(TPresenter& p, uint16_t vk, TTime now) {
    TKeyInput k;
    k.VirtualKey = vk;
    p.Key(k, now);
}

void CtrlKey(TPresenter& p, char32_t key, TTime now) { p.Key({0, key, ModCtrl}, now); }

void DoubleClick(TPresenter& p, TTime now) {
    p.MouseDoubleClick(TMouseButton::mbLeft, 5, 700, now);
    p.MouseRelease(TMouseButton::mbLeft, 5, 700, now);
}

std::vector<Scene> Scenes() {
    return {
        {"running", {1280, 800}, 60, [](TPresenter&, int, TTime) {}, 55},
        {"following Earth with its Moon's facts",
         {1280, 800},
         30,
         [](TPresenter& s, int f, TTime now) {
             if (f == 3) Key(s, U'z', now);
             if (f == 10) Key(s, U'1', now);
             if (f == 20) Key(s, U'x', now);  // free centre: the origin stands still again
         },
         10},
        {"labels, fast motion, messages",
         {1280, 800},
         80,
         [](TPresenter& s, int f, TTime now) {
             if (f == 0) Key(s, U'l', now);
             if (f == 2) {
                 for (int i = 0; i < 5; ++i) KeyDown(s, VK_INSERT, now);
             }
             if (f == 10) Key(s, U'j', now);
             if (f == 12) Key(s, U'x', now);
             if (f == 14) Key(s, U'3', now);
             if (f == 30) KeyDown(s, VK_F1, now);
             if (f == 50) Key(s, U'h', now);
             if (f == 60) KeyDown(s, VK_DELETE, now);
         },
         25},
        {"zoom, drag, toggles, pause, Esc",
         {1280, 800},
         70,
         [](TPresenter& s, int f, TTime now) {
             if (f == 2) s.Wheel(3.0, now);
             if (f == 6) s.MousePress(TMouseButton::mbLeft, 600, 400, now);
             if (f > 6 && f < 12) s.MouseMove(600 + 7 * (f - 6), 400 - 3 * (f - 6), now);
             if (f == 12) s.MouseRelease(TMouseButton::mbLeft, 635, 385, now);
             if (f == 14) s.MousePress(TMouseButton::mbRight, 600, 400, now);
             if (f > 14 && f < 20) s.MouseMove(600 + 11 * (f - 14), 400 + 5 * (f - 14), now);
             if (f == 20) s.MouseRelease(TMouseButton::mbRight, 655, 425, now);
             if (f == 24) Key(s, U' ', now);
             if (f == 30) Key(s, U' ', now);
             if (f == 34) DoubleClick(s, now);
             if (f == 44) DoubleClick(s, now);
             if (f == 50) Key(s, KeyEscape, now);
         },
         40},
        {"extreme zoom on Jupiter",
         {1280, 800},
         40,
         [](TPresenter& s, int f, TTime now) {
             if (f == 0) Key(s, U'j', now);
             if (f == 2) s.Wheel(90.0, now);
             if (f == 10) Key(s, U'x', now);
             if (f == 20) s.Wheel(60.0, now);
             // Paused, messages come and go over discs far larger than the surface.
             if (f == 25) DoubleClick(s, now);
             if (f == 28) KeyDown(s, VK_F1, now);
             if (f == 34) Key(s, U'h', now);
         },
         2},
        {"small window",
         {800, 600},
         50,
         [](TPresenter& s, int f, TTime now) {
             if (f == 5) Key(s, U'l', now);
             if (f == 20) KeyDown(s, VK_INSERT, now);
         },
         40},
        {"full HD, resized",
         {1920, 1080},
         30,
         [](TPresenter& s, int f, TTime now) {
             if (f == 15) s.Resize(1000, 700, 1920, 1080, now);
         },
         25},
        {"text sizes with labels, facts and the help",
         {1280, 800},
         70,
         [](TPresenter& s, int f, TTime now) {
             if (f == 0) Key(s, U'l', now);
             if (f == 3) CtrlKey(s, U'+', now);
             if (f == 6) Key(s, U'j', now);
             if (f == 10) CtrlKey(s, U'+', now);
             if (f == 14) Key(s, U'1', now);
             if (f == 20) CtrlKey(s, U'+', now);
             if (f == 25) Key(s, U'h', now);
             if (f == 35) CtrlKey(s, U'-', now);
             if (f == 45) Key(s, U'x', now);
             if (f == 55) CtrlKey(s, U'0', now);
         },
         10},
        // Following: the origin moves with the body, the surface is scrolled by its step and
        // only what did not move with it is repainted.
        {"following each planet in turn, labels up",
         {1280, 800},
         110,
         [](TPresenter& s, int f, TTime now) {
             static const char32_t bodies[] = {U'e', U'v', U'z', U'm', U'j',
                                               U'a', U'u', U'n', U'p', U's'};
             if (f == 0) Key(s, U'l', now);
             if (f % 11 == 1) Key(s, bodies[(f / 11) % std::size(bodies)], now);
         },
         45,
         30},
        {"following Earth fast, then backwards, zoomed in past the edges",
         {1280, 800},
         70,
         [](TPresenter& s, int f, TTime now) {
             if (f == 1) Key(s, U'z', now);
             if (f == 2) {
                 for (int i = 0; i < 6; ++i) KeyDown(s, VK_INSERT, now);
             }
             if (f == 20) Key(s, U'+', now);
             if (f == 35) {
                 for (int i = 0; i < 14; ++i) KeyDown(s, VK_DELETE, now);
             }
             if (f == 50) Key(s, U'+', now);
         },
         40,
         30},
        {"following Mercury slowly with its facts",
         {1280, 800},
         60,
         [](TPresenter& s, int f, TTime now) {
             if (f == 1) Key(s, U'e', now);
             if (f == 2) {
                 for (int i = 0; i < 9; ++i) KeyDown(s, VK_END, now);
             }
             if (f == 3) s.Wheel(8.0, now);
             if (f == 5) Key(s, U'0', now);
             if (f == 30) Key(s, U'l', now);
         },
         40,
         10},
        {"following Jupiter fast with its moons' facts and labels",
         {1280, 800},
         60,
         [](TPresenter& s, int f, TTime now) {
             if (f == 1) Key(s, U'j', now);
             if (f == 3) {
                 for (int i = 0; i < 4; ++i) KeyDown(s, VK_INSERT, now);
             }
             if (f == 5) Key(s, U'3', now);
             if (f == 40) Key(s, U'l', now);
         },
         // The rings of Jupiter's moons are projected around the moving planet and do not
         // move by the origin's step: most frames repaint everything.
         2},
        {"following Neptune, switching to Saturn, dragged",
         {1024, 768},
         60,
         [](TPresenter& s, int f, TTime now) {
             if (f == 1) Key(s, U'n', now);
             if (f == 3) {
                 for (int i = 0; i < 8; ++i) KeyDown(s, VK_INSERT, now);
             }
             if (f == 25) Key(s, U'a', now);
             if (f == 40) s.MousePress(TMouseButton::mbLeft, 500, 400, now);
             if (f > 40 && f < 45) s.MouseMove(500 + 5 * (f - 40), 400, now);
             if (f == 45) s.MouseRelease(TMouseButton::mbLeft, 520, 400, now);
         },
         1},
        {"4K",
         {3840, 2160},
         12,
         [](TPresenter& s, int f, TTime now) {
             if (f == 1) Key(s, U'l', now);
         },
         8},
    };
}

}  // namespace

class TestDamage : public QObject {
    Q_OBJECT

private slots:
    void movedPixels();
    void partialEqualsFull_data();
    void partialEqualsFull();
    void randomSequences();
};

// The window's move of the surface: within the area, every pixel goes by the step, what
// leaves the area is dropped and the strips left behind keep their pixels; as drawing the area
// moved over itself, clipped to it, gives them.
void TestDamage::movedPixels() {
    QImage noise(64, 48, QImage::Format_RGB32);
    std::mt19937 random(7);
    for (int y = 0; y < noise.height(); ++y) {
        for (int x = 0; x < noise.width(); ++x) noise.setPixel(x, y, static_cast<uint32_t>(random()) | 0xff000000u);
    }
    const QRect area(5, 7, 40, 30);
    const QPoint steps[] = {{3, 0}, {-5, 2}, {0, -7}, {-1, -1}, {39, 29}, {-40, 0}, {0, 300}};
    for (const QPoint step : steps) {
        QImage moved = noise.copy();
        QVERIFY(MovePixels(moved, area, step.x(), step.y()));
        QImage expected = noise.copy();
        {
            QPainter painter(&expected);
            painter.setClipRect(area);
            painter.drawImage(area.topLeft() + step, noise.copy(area));
        }
        QVERIFY2(moved == expected, qPrintable(QStringLiteral("step %1, %2")
                                                   .arg(step.x())
                                                   .arg(step.y())));
    }
    // An image drawn at another scale than its pixels is left alone.
    QImage scaled = noise.copy();
    scaled.setDevicePixelRatio(2.0);
    QVERIFY(!MovePixels(scaled, area, 1, 1));
    scaled.setDevicePixelRatio(1.0);
    QCOMPARE(scaled, noise);
}

void TestDamage::partialEqualsFull_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("scroll");
    const std::vector<Scene> scenes = Scenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        QTest::newRow(scenes[i].name) << static_cast<int>(i) << true;
        // Where the surface is not moved, a moved origin is diffed in place.
        QTest::addRow("%s, in place", scenes[i].name) << static_cast<int>(i) << false;
    }
}

void TestDamage::partialEqualsFull() {
    QFETCH(int, index);
    QFETCH(bool, scroll);
    const Scene scene = Scenes()[static_cast<size_t>(index)];
    const int partialFrames = RunScene(scene, 20260101u + static_cast<uint32_t>(index), scroll);
    QVERIFY2(partialFrames >= 0, scene.name);
    // In place, a followed body's frames repaint in part only where little moved.
    QVERIFY2(partialFrames >= (scroll ? scene.minPartial : scene.minPartial / 10), scene.name);
}

void TestDamage::randomSequences() {
    // Random user actions between frames, from a seeded generator.
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 pick(seed);
        const Scene scene{"random", {1024, 768}, 150, [&pick](TPresenter& s, int, TTime now) {
                              const char32_t keys[] = {U'z', U'j', U's', U'x', U'l',     U' ',
                                                       U'0', U'1', U'2', U'h', KeyEscape};
                              const uint16_t vks[] = {VK_INSERT, VK_DELETE, VK_HOME, VK_END, VK_F1};
                              switch (pick() % 12) {
                                  case 0:
                                      Key(s, keys[pick() % std::size(keys)], now);
                                      break;
                                  case 1:
                                      KeyDown(s, vks[pick() % std::size(vks)], now);
                                      break;
                                  case 2:
                                      s.Wheel(static_cast<double>(pick() % 7) - 3.0, now);
                                      break;
                                  case 3:
                                      DoubleClick(s, now);
                                      break;
                                  default:
                                      break;  // mostly plain frames, which damage the least
                              }
                          }};
        for (const bool scroll : {true, false}) {
            const int partialFrames = RunScene(scene, seed, scroll);
            QVERIFY2(partialFrames >= 0, qPrintable(QStringLiteral("seed %1").arg(seed)));
            QVERIFY(partialFrames > 0);
        }
    }
}

QTEST_MAIN(TestDamage)
#include "test_damage.moc"
