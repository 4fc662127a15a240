// The law of partial repainting: a surface that was repainted only in the damage of every
// frame is, byte for byte, the surface a full repaint of every frame gives. Both go through
// ReplayDisplayList, the code the window's paint event runs, onto RGB32 images.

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
#include "form.h"
#include "frmsystem.h"
#include "keyboard.h"
#include "mouse.h"
#include "qtcanvas.h"
#include "state.h"

namespace {

using namespace std::chrono_literals;

// A scene: its surface, how many frames, what the user does before each of them, and at least
// how many frames repaint only in part (too few and the law was hardly put to the test).
struct Scene {
    const char* name;
    QSize size;
    int frames;
    std::function<void(TState&, int, TTime)> act;
    int minPartial = 0;
};

// Runs the frames of a scene and checks the law after each; returns how many frames were
// repainted in part, to show that the law was put to the test.
int RunScene(const Scene& scene, uint32_t seed) {
    std::mt19937 random(seed);
    TState s;
    FormCreate(s, random);
    FormResize(s, scene.size.width(), scene.size.height());
    TTime now = TTime{} + 100h;
    FormPaint(s, now);

    const QFont font = MessageFont();
    const QImage probe(1, 1, QImage::Format_RGB32);
    const QFontMetrics metrics(font, &probe);
    QImage partial;
    const TTextMeasure measure = [&](std::string_view t) { return MeasureText(metrics, t); };
    TDisplayList lists[2];
    TDisplayList* shown = nullptr;
    TDisplayList* next = &lists[0];
    TDamage damage;
    int partialFrames = 0;

    for (int frame = 0; frame < scene.frames; ++frame) {
        scene.act(s, frame, now);
        StepFrame(s);
        const int w = std::max(s.SurfaceWidth, 0);
        const int h = std::max(s.SurfaceHeight, 0);
        RecordFrame(*next, s, now, 1920, 1080, measure, shown);
        ComputeDamage(shown, *next, damage);
        shown = next;
        next = shown == &lists[0] ? &lists[1] : &lists[0];
        now += 50ms;
        if (partial.size() != QSize(w, h)) {
            partial = QImage(w, h, QImage::Format_RGB32);
            partial.fill(Qt::magenta);  // stands out wherever a repaint missed a pixel
        }
        if (!damage.Everything && !damage.None()) ++partialFrames;

        QImage full(w, h, QImage::Format_RGB32);
        full.fill(Qt::magenta);
        static const TDamage everything = [] {
            TDamage d;
            d.Everything = true;
            return d;
        }();
        using Pass = std::pair<QImage*, const TDamage*>;
        for (auto [image, dmg] : {Pass{&full, &everything}, Pass{&partial, &damage}}) {
            QPainter painter(image);
            painter.setFont(font);
            ReplayDisplayList(painter, *shown, *dmg);
        }
        if (partial != full) {
            qWarning("scene %s, frame %d: %lld damage rectangles", scene.name, frame,
                     static_cast<long long>(damage.Rects.size()));
            return -1;
        }
    }
    return partialFrames;
}

void Key(TState& s, char32_t key, TTime now) { FormKeyPress(s, key, now); }

std::vector<Scene> Scenes() {
    return {
        {"running", {1280, 800}, 60, [](TState&, int, TTime) {}, 55},
        {"following Earth with its Moon's facts", {1280, 800}, 30,
         [](TState& s, int f, TTime now) {
             if (f == 3) Key(s, U'z', now);
             if (f == 10) Key(s, U'1', now);
             if (f == 20) Key(s, U'x', now);  // free centre: the origin stands still again
         },
         10},
        {"labels, fast motion, messages", {1280, 800}, 80,
         [](TState& s, int f, TTime now) {
             if (f == 0) Key(s, U'l', now);
             if (f == 2) {
                 for (int i = 0; i < 5; ++i) FormKeyDown(s, VK_INSERT, now);
             }
             if (f == 10) Key(s, U'j', now);
             if (f == 12) Key(s, U'x', now);
             if (f == 14) Key(s, U'3', now);
             if (f == 30) FormKeyDown(s, VK_F1, now);
             if (f == 50) Key(s, U'h', now);
             if (f == 60) FormKeyDown(s, VK_DELETE, now);
         },
         25},
        {"zoom, drag, toggles, pause, Esc", {1280, 800}, 70,
         [](TState& s, int f, TTime now) {
             if (f == 2) pbPlochaMouseWheel(s, 3.0, now);
             if (f == 6) pbPlochaMouseDown(s, TMouseButton::mbLeft, 600, 400);
             if (f > 6 && f < 12) pbPlochaMouseMove(s, 600 + 7 * (f - 6), 400 - 3 * (f - 6), now);
             if (f == 12) pbPlochaMouseUp(s);
             if (f == 14) pbPlochaMouseDown(s, TMouseButton::mbRight, 600, 400);
             if (f > 14 && f < 20) pbPlochaMouseMove(s, 600 + 11 * (f - 14), 400 + 5 * (f - 14), now);
             if (f == 20) pbPlochaMouseUp(s);
             if (f == 24) Key(s, U' ', now);
             if (f == 30) Key(s, U' ', now);
             if (f == 34) pbPlochaDblClick(s);
             if (f == 44) pbPlochaDblClick(s);
             if (f == 50) Key(s, KeyEscape, now);
         },
         40},
        {"extreme zoom on Jupiter", {1280, 800}, 40,
         [](TState& s, int f, TTime now) {
             if (f == 0) Key(s, U'j', now);
             if (f == 2) pbPlochaMouseWheel(s, 90.0, now);
             if (f == 10) Key(s, U'x', now);
             if (f == 20) pbPlochaMouseWheel(s, 60.0, now);
             // Paused, messages come and go over discs far larger than the surface.
             if (f == 25) pbPlochaDblClick(s);
             if (f == 28) FormKeyDown(s, VK_F1, now);
             if (f == 34) Key(s, U'h', now);
         },
         2},
        {"small window", {800, 600}, 50,
         [](TState& s, int f, TTime now) {
             if (f == 5) Key(s, U'l', now);
             if (f == 20) FormKeyDown(s, VK_INSERT, now);
         },
         40},
        {"full HD, resized", {1920, 1080}, 30,
         [](TState& s, int f, TTime) {
             if (f == 15) FormResize(s, 1000, 700);
         },
         25},
        {"4K", {3840, 2160}, 12, [](TState& s, int f, TTime now) {
             if (f == 1) Key(s, U'l', now);
         },
         8},
    };
}

}  // namespace

class TestDamage : public QObject {
    Q_OBJECT

private slots:
    void partialEqualsFull_data();
    void partialEqualsFull();
    void randomSequences();
};

void TestDamage::partialEqualsFull_data() {
    QTest::addColumn<int>("index");
    const std::vector<Scene> scenes = Scenes();
    for (size_t i = 0; i < scenes.size(); ++i) {
        QTest::newRow(scenes[i].name) << static_cast<int>(i);
    }
}

void TestDamage::partialEqualsFull() {
    QFETCH(int, index);
    const Scene scene = Scenes()[static_cast<size_t>(index)];
    const int partialFrames = RunScene(scene, 20260101u + static_cast<uint32_t>(index));
    QVERIFY2(partialFrames >= 0, scene.name);
    QVERIFY2(partialFrames >= scene.minPartial, scene.name);
}

void TestDamage::randomSequences() {
    // Random user actions between frames, from a seeded generator.
    for (uint32_t seed : {1u, 2u, 3u}) {
        std::mt19937 pick(seed);
        const Scene scene{"random", {1024, 768}, 150, [&pick](TState& s, int, TTime now) {
                              const char32_t keys[] = {U'z', U'j', U's', U'x', U'l', U' ',
                                                       U'0', U'1', U'2', U'h', KeyEscape};
                              const uint16_t vks[] = {VK_INSERT, VK_DELETE, VK_HOME, VK_END, VK_F1};
                              switch (pick() % 12) {
                                  case 0:
                                      Key(s, keys[pick() % std::size(keys)], now);
                                      break;
                                  case 1:
                                      FormKeyDown(s, vks[pick() % std::size(vks)], now);
                                      break;
                                  case 2:
                                      pbPlochaMouseWheel(s, static_cast<double>(pick() % 7) - 3.0,
                                                         now);
                                      break;
                                  case 3:
                                      pbPlochaDblClick(s);
                                      break;
                                  default:
                                      break;  // mostly plain frames, which damage the least
                              }
                          }};
        const int partialFrames = RunScene(scene, seed);
        QVERIFY2(partialFrames >= 0, qPrintable(QStringLiteral("seed %1").arg(seed)));
        QVERIFY(partialFrames > 0);
    }
}

QTEST_MAIN(TestDamage)
#include "test_damage.moc"
