// The real window under thousands of random key, mouse, wheel and resize events with the
// timer running fast: it keeps its invariants and still paints afterwards.

#include <QImage>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QTimer>
#include <QWheelEvent>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <random>

#include "cadence.h"
#include "frameloop.h"
#include "frmsystem.h"
#include "keyboard.h"
#include "lookup.h"
#include "view.h"

namespace {

constexpr int Events = 4000;

// ORBITRAX_STRESS_SEED runs another sequence than the usual one.
uint32_t Seed() {
    bool ok = false;
    const uint32_t seed = qEnvironmentVariable("ORBITRAX_STRESS_SEED").toUInt(&ok);
    return ok ? seed : 5150;
}

// What no sequence of events may break; empty while all holds. `painted`: a paint has just run.
QString Broken(const TfrmSystem& w, bool painted) {
    const TState& s = w.state();
    const TView& v = s.View;
    if (!(v.ProjAngle >= 0.0 && v.ProjAngle <= 360.0)) {
        return QStringLiteral("ProjAngle %1").arg(v.ProjAngle);
    }
    if (!(v.ProjLength >= -1.0 && v.ProjLength <= 1.0)) {
        return QStringLiteral("ProjLength %1").arg(v.ProjLength);
    }
    TMatrix4 m;
    BuildViewMatrix(m, v.ProjScale, v.ProjLength, v.ProjAngle);
    if (m != v.ViewMatrix) return QStringLiteral("ViewMatrix out of date");
    for (const TPlanet& p : s.Planets) {
        if (!(p.Angle >= 0.0 && p.Angle <= 360.0)) return QStringLiteral("angle %1").arg(p.Angle);
    }
    for (const TMoon& p : s.Moons) {
        if (!(p.Angle >= 0.0 && p.Angle <= 360.0)) return QStringLiteral("angle %1").arg(p.Angle);
    }
    if (!(s.Planets[0].Position == TPoint3{0, 0, 0})) return QStringLiteral("the Sun moved");
    if (!s.CentreName.empty() && s.CentreName != " " && FindPlanet(s, s.CentreName) < 0) {
        return QStringLiteral("CentreName '%1'").arg(QString::fromStdString(s.CentreName));
    }
    if (s.Interval < MinInterval) return QStringLiteral("Interval %1").arg(s.Interval);
    // The next tick comes no later than the interval asks. Both the presenter and QTimer round
    // a wait up to whole milliseconds, and the window starts its timer a moment after the
    // presenter read the clock, so Qt's count may stand one millisecond above the presenter's.
    if (!w.tmCas->isActive() || w.tmCas->remainingTime() > TimerInterval(s) + 1) {
        return QStringLiteral("timer %1 ms, next in %2, for %3")
            .arg(w.tmCas->interval())
            .arg(w.tmCas->remainingTime())
            .arg(s.Interval);
    }
    std::array<int32_t, PlanetCount> order = s.DrawOrder;
    std::sort(order.begin(), order.end());
    for (int32_t i = 0; i < PlanetCount; ++i) {
        if (order[static_cast<size_t>(i)] != i) return QStringLiteral("DrawOrder no permutation");
    }
    if (s.DrawOrder[0] != 0) return QStringLiteral("DrawOrder[0] %1").arg(s.DrawOrder[0]);
    if (painted) {
        for (size_t k = 1; k + 1 < PlanetCount; ++k) {
            if (s.Planets[static_cast<size_t>(s.DrawOrder[k])].Position.x <
                s.Planets[static_cast<size_t>(s.DrawOrder[k + 1])].Position.x) {
                return QStringLiteral("DrawOrder unsorted at %1").arg(k);
            }
        }
    }
    return {};
}

// Runs the event loop for `ms` milliseconds, so that the ticks due in that time fire. (QTest's
// qWait sleeps between its rounds and lets at most one tick through.)
void RunLoop(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

// Feeds the window random events; each call sends one and says what it was.
class TMonkey {
public:
    TMonkey(TfrmSystem& w, uint32_t seed) : w_(w), random_(seed) {
        // Ctrl+S saves the picture: into a folder of the test's own, never the user's.
        w_.setPictureFolder(pictures_.path());
    }

    // Returns the event's description; `painted` tells whether it ended in a paint.
    QString Next(bool& painted) {
        painted = false;
        // An open menu of commands takes the pointer and the keys as a real one would: the
        // next event chooses one of its items or closes it.
        if (QMenu* menu = w_.findChild<QMenu*>(); menu != nullptr && menu->isVisible()) {
            return MenuChoice(*menu);
        }
        const int kind = Pick(100);
        if (kind < 22) return KeyClick();
        if (kind < 34) return TypedText();
        if (kind < 38) return AnyKeyCode();
        if (kind < 62) return TestMouse();
        if (kind < 76) return ExtremeMouse();
        if (kind < 86) return Wheel();
        if (kind < 90) return Resize();
        if (kind < 94) {
            const int ms = Pick(11);
            RunLoop(ms);
            return QStringLiteral("wait %1 ms").arg(ms);
        }
        w_.pbPlocha->repaint();
        painted = w_.pbPlocha->isVisible() && !w_.pbPlocha->size().isEmpty();
        return QStringLiteral("repaint");
    }

private:
    int Pick(int n) { return static_cast<int>(random_() % static_cast<uint32_t>(n)); }
    template <typename T, size_t N>
    T PickOf(const T (&items)[N]) {
        return items[Pick(static_cast<int>(N))];
    }

    QString MenuChoice(QMenu& menu) {
        QList<QAction*> items;
        for (QAction* a : menu.actions()) {
            if (a->menu() != nullptr) {
                items += a->menu()->actions();
            } else if (!a->isSeparator()) {
                items += a;
            }
        }
        if (items.isEmpty() || Pick(2) == 0) {
            menu.close();
            return QStringLiteral("menu closed");
        }
        QAction* item = items[Pick(static_cast<int>(items.size()))];
        menu.close();
        item->trigger();  // a disabled item does nothing, as in the menu
        return QStringLiteral("menu item %1").arg(item->data().toString());
    }

    Qt::KeyboardModifiers Modifiers() {
        const Qt::KeyboardModifier mods[] = {Qt::NoModifier,      Qt::NoModifier,
                                             Qt::NoModifier,      Qt::ShiftModifier,
                                             Qt::ControlModifier, Qt::AltModifier};
        return PickOf(mods);
    }

    QString KeyClick() {
        // Page Down and Esc come less often than Page Up, so the timer stays fast on the whole.
        const Qt::Key keys[] = {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,   Qt::Key_PageUp,
                                Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp,   Qt::Key_PageUp,
                                Qt::Key_Space,  Qt::Key_Home,   Qt::Key_End,      Qt::Key_Insert,
                                Qt::Key_Delete, Qt::Key_F1,     Qt::Key_F11,      Qt::Key_C,
                                Qt::Key_X,      Qt::Key_Z,      Qt::Key_J,        Qt::Key_S,
                                Qt::Key_P,      Qt::Key_L,      Qt::Key_H,        Qt::Key_0,
                                Qt::Key_1,      Qt::Key_3,      Qt::Key_9,        Qt::Key_Return,
                                Qt::Key_Tab,    Qt::Key_Left,   Qt::Key_Backspace};
        if (Pick(100) == 0) {
            QTest::keyClick(&w_, Pick(2) ? Qt::Key_Escape : Qt::Key_PageDown);
            return QStringLiteral("Esc or Page Down");
        }
        const Qt::Key key = PickOf(keys);
        const Qt::KeyboardModifiers mods = Modifiers();
        QTest::keyClick(&w_, key, mods);
        return QStringLiteral("key %1 mods %2").arg(key, 0, 16).arg(mods.toInt());
    }

    QString TypedText() {
        static const char32_t specials[] = {0,     13,     127,    0xE9,   0x17D,
                                            0x159, 0x2013, 0xFFFF, 0x1F600};
        const char32_t c = Pick(3) == 0 ? PickOf(specials) : static_cast<char32_t>(Pick(256));
        const QString text = QString::fromUcs4(&c, 1);
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Modifiers(), text);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
        QCoreApplication::sendEvent(Pick(2) ? static_cast<QWidget*>(&w_) : w_.pbPlocha, &press);
        QCoreApplication::sendEvent(&w_, &release);
        return QStringLiteral("text U+%1").arg(static_cast<uint>(c), 0, 16);
    }

    QString AnyKeyCode() {
        const int key = Pick(2) ? Pick(0x10000) : 0x01000000 + Pick(0x120000);
        QKeyEvent press(QEvent::KeyPress, key, Modifiers(), QString());
        QCoreApplication::sendEvent(&w_, &press);
        return QStringLiteral("key code %1").arg(key, 0, 16);
    }

    Qt::MouseButton Button() {
        const Qt::MouseButton buttons[] = {Qt::LeftButton,   Qt::LeftButton, Qt::RightButton,
                                           Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton};
        return PickOf(buttons);
    }

    QPoint Inside() {
        const QSize size = w_.pbPlocha->size();
        return {Pick(std::max(size.width(), 1)), Pick(std::max(size.height(), 1))};
    }

    // Through QTest, which keeps track of the buttons held.
    QString TestMouse() {
        const Qt::MouseButton b = Button();
        const QPoint p = Inside();
        QWidget* box = w_.pbPlocha;
        switch (Pick(5)) {
            case 0:
                QTest::mousePress(box, b, {}, p);
                return QStringLiteral("press %1 at %2,%3").arg(b).arg(p.x()).arg(p.y());
            case 1:
                QTest::mouseRelease(box, b, {}, p);
                return QStringLiteral("release %1 at %2,%3").arg(b).arg(p.x()).arg(p.y());
            case 2:
                // The sequence Qt delivers for a double click.
                QTest::mousePress(box, b, {}, p);
                QTest::mouseRelease(box, b, {}, p);
                QTest::mouseDClick(box, b, {}, p);
                QTest::mouseRelease(box, b, {}, p);
                return QStringLiteral("double click %1 at %2,%3").arg(b).arg(p.x()).arg(p.y());
            default:
                QTest::mouseMove(box, p);
                return QStringLiteral("move to %1,%2").arg(p.x()).arg(p.y());
        }
    }

    double Coordinate() {
        const double extremes[] = {0.0,    -1.0, 2147483647.0, -2147483648.0, 2147483648.0,
                                   -2e9,   1e10, -1e10,        1e300,         -1e300,
                                   4.5e15, 0.5,  -0.5};
        return Pick(3) == 0 ? PickOf(extremes) : Pick(4000) - 1000.0;
    }

    // Straight to the paint box, with what no real pointer sends: coordinates far outside.
    QString ExtremeMouse() {
        const QPointF p(Coordinate(), Coordinate());
        const Qt::MouseButton b = Pick(8) == 0 ? Qt::NoButton : Button();
        const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseMove,
                                      QEvent::MouseMove, QEvent::MouseButtonRelease,
                                      QEvent::MouseButtonDblClick};
        const QEvent::Type type = PickOf(types);
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : b;
        QMouseEvent event(type, p, p, type == QEvent::MouseMove ? Qt::NoButton : b, held,
                          Qt::NoModifier);
        QCoreApplication::sendEvent(w_.pbPlocha, &event);
        return QStringLiteral("mouse event %1 button %2 at %3,%4")
            .arg(type)
            .arg(b)
            .arg(p.x())
            .arg(p.y());
    }

    QString Wheel() {
        const int deltas[] = {120, -120, 15, -15, 1, -1, 0, 960, -960, INT_MAX, INT_MIN + 1};
        const int delta = PickOf(deltas);
        const QPoint pixels = Pick(4) == 0 ? QPoint(0, PickOf(deltas)) : QPoint();
        const QPointF p = Inside();
        QWheelEvent event(p, p, pixels, QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                          Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w_.pbPlocha, &event);
        return QStringLiteral("wheel %1 pixels %2").arg(delta).arg(pixels.y());
    }

    QString Resize() {
        if (Pick(4) == 0) {
            w_.setWindowState(w_.windowState() ^ Qt::WindowMaximized);
            return QStringLiteral("maximise toggled");
        }
        const QSize size(Pick(1600), Pick(1200));
        w_.resize(size);
        return QStringLiteral("resize %1x%2").arg(size.width()).arg(size.height());
    }

    TfrmSystem& w_;
    QTemporaryDir pictures_;
    std::mt19937 random_;
};

}  // namespace

class TestStress : public QObject {
    Q_OBJECT

private slots:
    void randomEventsLeaveAWorkingWindow() {
        TfrmSystem w(Seed(), nullptr);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTRY_VERIFY(!w.state().FFirstPaint);
        for (int i = 0; i < 9; ++i) QTest::keyClick(&w, Qt::Key_PageUp);
        QTRY_VERIFY(RunsAt(w, 5));

        // Ticks run between the events, not only at the end.
        int ticks = 0;
        connect(w.tmCas, &QTimer::timeout, this, [&ticks] { ++ticks; });
        double smallestScale = 1.0;
        double largestScale = 0.0;
        TMonkey monkey(w, Seed());
        QString last;
        for (int i = 0; i < Events; ++i) {
            bool painted = false;
            const QString event = monkey.Next(painted);
            QCoreApplication::processEvents();  // a tick that is due runs here
            const QString broken = Broken(w, painted);
            QVERIFY2(
                broken.isEmpty(),
                qPrintable(
                    QStringLiteral("event %1 (%2, after %3): %4").arg(i).arg(event, last, broken)));
            last = event;
            smallestScale = std::min(smallestScale, w.state().View.ProjScale);
            largestScale = std::max(largestScale, w.state().View.ProjScale);
        }
        QVERIFY(ticks >= 50);
        // The wheel and the middle button reached the extreme zooms, negative ones included.
        QVERIFY(smallestScale <= -100.0 && largestScale >= 100.0);

        // Let go of every button, bring the window back to its first size, reset the view.
        for (Qt::MouseButton b : {Qt::LeftButton, Qt::RightButton, Qt::MiddleButton, Qt::BackButton,
                                  Qt::ForwardButton}) {
            QTest::mouseRelease(w.pbPlocha, b, {}, QPoint(1, 1));
        }
        QVERIFY(!w.state().Drag.Dragging);
        w.setWindowState(Qt::WindowNoState);
        w.resize(800, 600);
        QTRY_COMPARE(w.pbPlocha->size(), QSize(800, 600));
        // A refused date leaves the entry open for correction: Esc closes it first.
        if (w.state().Date.Entry.Open) QTest::keyClick(&w, Qt::Key_Escape);
        // An open place entry takes Esc for itself, and the sky view's chart has no Sun in the
        // middle: back to the top view first.
        if (w.state().Sky.Entry.Open) QTest::keyClick(&w, Qt::Key_Escape);
        if (w.state().Sky.On) QTest::keyClick(&w, Qt::Key_O);
        QVERIFY(!w.state().Sky.On);
        QTest::keyClick(&w, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(RunsAt(w, 50), 15000);  // a loaded machine is slow
        QVERIFY(w.tmCas->isActive());
        QTest::qWait(60);
        QVERIFY(Broken(w, false).isEmpty());

        // The frame: the Sun in the middle, not a black window.
        const QImage frame = w.grab().toImage();
        QCOMPARE(frame.size(), QSize(800, 600));
        int lit = 0;
        for (int y = 0; y < frame.height(); ++y) {
            for (int x = 0; x < frame.width(); ++x) lit += (frame.pixel(x, y) & 0xFFFFFF) != 0;
        }
        QVERIFY(lit > 1000);
        QCOMPARE(frame.pixel(400, 300) & 0xFFFFFF, 0xFFFF00u);
        QVERIFY(Broken(w, true).isEmpty());
    }
};

QTEST_MAIN(TestStress)
#include "test_stress.moc"
