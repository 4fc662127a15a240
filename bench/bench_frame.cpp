// The cost of a tick against the floor: filling the same image black and nothing else.
//
//   build-dir/bench/bench_frame [--benchmark_filter=REGEX] [--benchmark_repetitions=N]
//
// The image is Format_RGB32, what the window's backing store uses under X11 at depth 24.
// Size arguments: 0 = 1920 x 1080, 1 = 3840 x 2160; the last argument 1 turns on antialiasing.
#include <benchmark/benchmark.h>

#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <chrono>
#include <random>
#include <string>

#include "calendar.h"
#include "datemode.h"
#include "form.h"
#include "frame.h"
#include "frmsystem.h"
#include "painter.h"
#include "qtcanvas.h"
#include "skyview.h"
#include "state.h"

namespace {

constexpr QSize Sizes[] = {{1920, 1080}, {3840, 2160}};
constexpr uint32_t Seed = 20260;
const TTime Start = TTime{} + std::chrono::hours(1);


// The state of the program after its first paint on a surface of this size: the default
// view, orbits on, the about text live for the whole run.
TState NormalState(QSize size) {
    TState s;
    std::mt19937 random(Seed);
    FormCreate(s, random);
    FormResize(s, size.width(), size.height());
    FormPaint(s, Start);
    s.Info.FInfoLifetime = std::chrono::hours(24);
    StepFrame(s);
    return s;
}

// Zoomed in on the Earth, followed in the middle: discs millions of pixels wide, orbit
// vertices at the ends of the 32-bit range, and the Earth's own disc filling the surface.
TState ExtremeState(QSize size, double scale) {
    TState s = NormalState(size);
    s.CentreName = std::string(s.Planets[3].Name);
    s.View.ProjScale = scale;
    RebuildViewMatrix(s.View);
    StepFrame(s);
    return s;
}

QImage Surface(QSize size) {
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

// One paint as the window does it: a fresh painter and canvas on the surface.
void Paint(QImage& image, TState& s, QSize screen, bool antialias) {
    QPainter painter(&image);
    painter.setFont(MessageFont());
    painter.setRenderHint(QPainter::Antialiasing, antialias);
    TQtCanvas canvas(painter, image.size(), screen);
    PaintFrame(canvas, s, Start);
}

void BM_StepBodies(benchmark::State& state) {
    TState s = NormalState(Sizes[0]);
    for (auto _ : state) {
        StepFrame(s);
        benchmark::DoNotOptimize(s.Planets);
        benchmark::DoNotOptimize(s.Moons);
    }
}
BENCHMARK(BM_StepBodies);

// A tick in the date mode's real time: the moment moves by the clock and every body is placed
// for it from the ephemeris, 20 times a second at the start's interval.
void BM_StepRealTime(benchmark::State& state) {
    TState s = NormalState(Sizes[0]);
    ToggleRealTime(s, Start);
    TTime now = Start;
    for (auto _ : state) {
        now += std::chrono::milliseconds(50);
        StepFrame(s, now);
        benchmark::DoNotOptimize(s.Planets);
        benchmark::DoNotOptimize(s.Moons);
    }
}
BENCHMARK(BM_StepRealTime);

void BM_FrameKey(benchmark::State& state) {
    TState s = NormalState(Sizes[0]);
    const TFrameKey shown = FrameKeyOf(s, Start);
    for (auto _ : state) {
        const bool same = FrameKeyOf(s, Start) == shown;
        benchmark::DoNotOptimize(same);
    }
}
BENCHMARK(BM_FrameKey);

// The floor: a painter on the same image that fills it black.
void BM_Floor(benchmark::State& state) {
    const QSize size = Sizes[state.range(0)];
    QImage image = Surface(size);
    for (auto _ : state) {
        QPainter painter(&image);
        painter.fillRect(QRect(QPoint(0, 0), size), Qt::black);
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Floor)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// PaintScene + PaintInfo of one unchanging frame.
void BM_Paint(benchmark::State& state) {
    const QSize size = Sizes[state.range(0)];
    QImage image = Surface(size);
    TState s = NormalState(size);
    Paint(image, s, size, state.range(1) != 0);  // fonts and glyphs are loaded once, not timed
    for (auto _ : state) {
        Paint(image, s, size, state.range(1) != 0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Paint)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The whole tick: the bodies advance a day, then the frame is painted.
void BM_Tick(benchmark::State& state) {
    const QSize size = Sizes[state.range(0)];
    QImage image = Surface(size);
    TState s = NormalState(size);
    Paint(image, s, size, state.range(1) != 0);
    for (auto _ : state) {
        StepFrame(s);
        Paint(image, s, size, state.range(1) != 0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_Tick)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The whole tick zoomed in to 1 or 1000 pixels per world unit (the default is 0.000133).
void BM_TickExtreme(benchmark::State& state) {
    const QSize size = Sizes[state.range(0)];
    QImage image = Surface(size);
    TState s = ExtremeState(size, static_cast<double>(state.range(1)));
    Paint(image, s, size, state.range(2) != 0);
    for (auto _ : state) {
        StepFrame(s);
        Paint(image, s, size, state.range(2) != 0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_TickExtreme)->ArgsProduct({{0}, {1, 1000}, {0, 1}})->Unit(benchmark::kMicrosecond);

// The whole tick in the sky view (from Praha, the moment 21. 12. 2020 17:14 UT running at a
// day a tick): the bodies placed for the moment and seen from the place, then the chart
// painted whole.
void BM_SkyTick(benchmark::State& state) {
    const QSize size = Sizes[state.range(0)];
    QImage image = Surface(size);
    TState s = NormalState(size);
    StartDateMode(s, JdFromCivil({2020, 12, 21, 17, 14}), Start);
    ToggleSkyView(s, Start);
    s.Running = true;
    Paint(image, s, size, state.range(1) != 0);
    for (auto _ : state) {
        StepFrame(s, Start);
        Paint(image, s, size, state.range(1) != 0);
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(BM_SkyTick)->ArgsProduct({{0, 1}, {0, 1}})->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Text needs a GUI application; no display is needed to paint into an image.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
