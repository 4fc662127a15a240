// The real window offscreen: Qt's key, mouse, resize and timer events reach the system's
// handlers and change its state.

#include <QLocale>
#include <QLoggingCategory>
#include <QScreen>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>
#include <memory>
#include <string>

#include "cadence.h"
#include "frmsystem.h"
#include "keyboard.h"

namespace {

constexpr uint32_t Seed = 20260101;

// The decimal separator the locale in the environment calls for.
std::string ExpectedSeparator() {
    const QByteArray lc = qgetenv("LC_ALL");
    if (lc.startsWith("cs_CZ")) return ",";
    if (lc == "C" || lc.startsWith("C.") || lc == "POSIX") return ".";
    return QLocale::system().decimalPoint().toStdString();
}

// What the window writes to the info log category, as Qt's default pattern shows it.
QStringList g_infoLines;
QtMessageHandler g_previousHandler = nullptr;

void CaptureInfo(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    if (type == QtDebugMsg && qstrcmp(context.category, "orbitrax.info") == 0) {
        g_infoLines << qFormatLogMessage(type, context, message);
        return;
    }
    g_previousHandler(type, context, message);
}

// A window shown offscreen until its first paint is over and it has taken its maximised size.
bool ShowAndSettle(TfrmSystem& w) {
    w.show();
    if (!QTest::qWaitForWindowExposed(&w)) return false;
    if (!QTest::qWaitFor([&] { return !w.state().FFirstPaint && w.isMaximized(); })) return false;
    return QTest::qWaitFor([&] {
        return w.pbPlocha->size() == w.size() && w.state().SurfaceWidth == w.width() &&
               w.state().SurfaceHeight == w.height();
    });
}

std::unique_ptr<TfrmSystem> ShownWindow() {
    auto w = std::make_unique<TfrmSystem>(Seed, nullptr);
    if (!ShowAndSettle(*w)) return nullptr;
    return w;
}

std::string Days(const char* whole, const char* tenths) {
    return std::string("Rychlost pohybu: ") + whole + ExpectedSeparator() + tenths + " [dny]";
}

}  // namespace

class TestFrmSystem : public QObject {
    Q_OBJECT

private slots:
    void startsAt800x600ThenMaximisesAtFirstPaint() {
        TfrmSystem w(Seed, nullptr);
        QCOMPARE(w.size(), QSize(800, 600));
        QVERIFY(w.windowTitle().startsWith(QStringLiteral("Orbitrax - ")));
        QVERIFY(w.windowTitle().size() > 11);
        QVERIFY(!w.isMaximized());
        QCOMPARE(w.state().Info.FInfoSerial, uint64_t{0});
        QVERIFY(!w.state().Info.FInfoVisible);
        QVERIFY(w.tmCas->isActive());
        QCOMPARE(w.tmCas->interval(), 50);
        QCOMPARE(w.tmCas->timerType(), Qt::PreciseTimer);
        QCOMPARE(w.state().DecimalSeparator, ExpectedSeparator());
        const QRect desktop = w.screen()->availableGeometry();
        QVERIFY((w.geometry().center() - desktop.center()).manhattanLength() <= 4);

        QVERIFY(ShowAndSettle(w));
        // The test screen is larger than 800 x 600, so the maximised window is too.
        QVERIFY(w.width() > 800 && w.height() > 600);
        QCOMPARE(w.pbPlocha->geometry(), w.rect());
        QCOMPARE(w.state().View.OriginX, w.pbPlocha->width() / 2);
        QCOMPARE(w.state().View.OriginY, w.pbPlocha->height() / 2);
        QCOMPARE(w.state().Info.FInfoText, std::string(AboutText));
        QCOMPARE(w.state().Info.FInfoSerial, uint64_t{1});

        // Later paints and ticks post nothing more.
        w.pbPlocha->repaint();
        w.repaint();
        QTest::qWait(150);
        QCOMPARE(w.state().Info.FInfoSerial, uint64_t{1});
    }

    void resizeRecentresOnlyWithoutCentreName() {
        auto w = ShownWindow();
        QVERIFY(w);
        w->setWindowState(Qt::WindowNoState);
        w->resize(1023, 701);
        QTRY_COMPARE(w->pbPlocha->size(), QSize(1023, 701));
        QCOMPARE(w->state().View.OriginX, 511);
        QCOMPARE(w->state().View.OriginY, 350);

        QTest::keyClick(w.get(), 'x');  // the free centre counts as a centre command
        QCOMPARE(w->state().CentreName, std::string(" "));
        w->resize(640, 480);
        QTRY_COMPARE(w->pbPlocha->size(), QSize(640, 480));
        QCOMPARE(w->state().SurfaceWidth, 640);
        QCOMPARE(w->state().View.OriginX, 511);
        QCOMPARE(w->state().View.OriginY, 350);
    }

    void typedKeys_data() {
        QTest::addColumn<char>("key");
        QTest::addColumn<bool>("toPaintBox");
        QTest::addColumn<QString>("centre");
        QTest::addColumn<QString>("message");
        const QString about = QString::fromUtf8(AboutText.data(), AboutText.size());
        QTest::newRow("z") << 'z' << false << QStringLiteral("Země")
                           << QStringLiteral("Země do středu");
        QTest::newRow("j") << 'j' << false << QStringLiteral("Jupiter")
                           << QStringLiteral("Jupiter do středu");
        QTest::newRow("s") << 's' << false << QStringLiteral("Slunce")
                           << QStringLiteral("Slunce do středu");
        QTest::newRow("x") << 'x' << false << QStringLiteral(" ")
                           << QStringLiteral("Libovolný střed");
        QTest::newRow("Z does nothing") << 'Z' << false << QString() << about;
        QTest::newRow("J does nothing") << 'J' << false << QString() << about;
        // The paint box never takes the focus, and what reaches it goes on to the form.
        QTest::newRow("z at the paint box")
            << 'z' << true << QStringLiteral("Země") << QStringLiteral("Země do středu");
    }

    void typedKeys() {
        QFETCH(char, key);
        QFETCH(bool, toPaintBox);
        QFETCH(QString, centre);
        QFETCH(QString, message);
        auto w = ShownWindow();
        QVERIFY(w);
        const TView before = w->state().View;
        QTest::keyClick(toPaintBox ? static_cast<QWidget*>(w->pbPlocha) : w.get(), key);
        QCOMPARE(QString::fromStdString(w->state().CentreName), centre);
        QCOMPARE(QString::fromStdString(w->state().Info.FInfoText), message);
        QCOMPARE(w->state().View.ProjScale, before.ProjScale);
    }

    void followedPlanetStaysInTheMiddle() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::keyClick(w.get(), 'z');
        const TState& s = w->state();
        const TPlanet& earth = s.Planets[3];
        // The follow rule puts the planet's pixel in the middle at every tick.
        QTRY_VERIFY(s.View.OriginX + earth.Projected.X == w->pbPlocha->width() / 2 &&
                    s.View.OriginY + earth.Projected.Y == w->pbPlocha->height() / 2);
    }

    void escapeResets() {
        auto w = ShownWindow();
        QVERIFY(w);
        QTest::keyClick(w.get(), 'z');
        QTest::keyClick(w.get(), Qt::Key_PageUp);
        QTest::keyClick(w.get(), Qt::Key_Insert);
        QTest::keyClick(w.get(), Qt::Key_Space);
        QTest::mousePress(w->pbPlocha, Qt::LeftButton, {}, QPoint(300, 300));
        QTest::mouseMove(w->pbPlocha, QPoint(250, 200));
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, QPoint(250, 200));
        QTest::mouseDClick(w->pbPlocha, Qt::RightButton, {}, QPoint(250, 200));  // a press only
        QTest::mouseRelease(w->pbPlocha, Qt::RightButton, {}, QPoint(250, 200));
        w->state().Running = false;
        QTRY_VERIFY(RunsAt(*w, 45));

        QTest::keyClick(w.get(), Qt::Key_Escape);
        const TState& s = w->state();
        QCOMPARE(s.DaysPerTick, 1.0);
        QCOMPARE(s.Interval, 50u);
        QTRY_VERIFY(RunsAt(*w, 50));  // from the next tick on
        QCOMPARE(s.View.ProjLength, 0.5);
        QCOMPARE(s.View.ProjAngle, 90.0);
        QCOMPARE(s.View.ProjScale, 0.0001);
        QCOMPARE(s.CentreName, std::string(" "));
        QCOMPARE(s.View.OriginX, w->pbPlocha->width() / 2);
        QCOMPARE(s.View.OriginY, w->pbPlocha->height() / 2);
        QCOMPARE(s.Info.FInfoText, std::string("Výchozí pozice"));
        // What the reset leaves alone.
        QVERIFY(!s.ShowOrbits);
        QVERIFY(!s.Running);
    }

    void virtualKeys() {
        auto w = ShownWindow();
        QVERIFY(w);
        const TState& s = w->state();

        for (int i = 0; i < 9; ++i) QTest::keyClick(w.get(), Qt::Key_PageUp);
        QCOMPARE(s.Interval, 5u);
        QTRY_VERIFY(RunsAt(*w, 5));
        QTest::keyClick(w.get(), Qt::Key_PageUp);
        QVERIFY(RunsAt(*w, 5));
        QCOMPARE(s.Info.FInfoText, std::string("Rychlost vykreslování: 5 ms"));
        QVERIFY(w->tmCas->isActive());
        QTest::keyClick(w.get(), Qt::Key_PageDown);
        QTRY_VERIFY(RunsAt(*w, 10));

        // Space toggles the orbits; the blank it types does nothing more.
        const uint64_t serial = s.Info.FInfoSerial;
        QTest::keyClick(w.get(), Qt::Key_Space);
        QVERIFY(!s.ShowOrbits);
        QCOMPARE(s.Info.FInfoSerial, serial);
        QTest::keyClick(w.get(), Qt::Key_Space);
        QVERIFY(s.ShowOrbits);

        QTest::keyClick(w.get(), Qt::Key_Home);
        QCOMPARE(s.Info.FInfoText, Days("1", "1"));
        QTest::keyClick(w.get(), Qt::Key_Insert);
        QCOMPARE(s.DaysPerTick, 1.0 + 0.1 + 2.0);
        QCOMPARE(s.Info.FInfoText, Days("3", "1"));
        QTest::keyClick(w.get(), Qt::Key_Delete);
        QTest::keyClick(w.get(), Qt::Key_Delete);
        QCOMPARE(s.Info.FInfoText, Days("-0", "9"));
        QTest::keyClick(w.get(), Qt::Key_End);
        QCOMPARE(s.Info.FInfoText, Days("-1", "0"));

        QTest::keyClick(w.get(), Qt::Key_F1);
        QCOMPARE(s.Info.FInfoText, std::string(AboutText));
    }

    void drags() {
        auto w = ShownWindow();
        QVERIFY(w);
        w->tmCas->stop();  // no tick moves the origin under the checks below
        const TState& s = w->state();
        const std::string sep = ExpectedSeparator();

        // Left: 20 px to the left turns by one degree, 50 px up lengthens by 0.1.
        QTest::mousePress(w->pbPlocha, Qt::LeftButton, {}, QPoint(400, 300));
        QVERIFY(s.Drag.Dragging);
        QTest::mouseMove(w->pbPlocha, QPoint(380, 250));
        QCOMPARE(s.View.ProjAngle, 91.0);
        QCOMPARE(s.View.ProjLength, 0.6);
        QCOMPARE(s.Info.FInfoText,
                 "Délka průmětu: 0" + sep + "600\rSklon průmětu: 91" + sep + "00");
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, QPoint(380, 250));
        QVERIFY(!s.Drag.Dragging);

        // Right, with no centre command given yet: the origin follows the pointer.
        const int64_t x0 = s.View.OriginX;
        const int64_t y0 = s.View.OriginY;
        QTest::mousePress(w->pbPlocha, Qt::RightButton, {}, QPoint(100, 100));
        QTest::mouseMove(w->pbPlocha, QPoint(130, 90));
        QCOMPARE(s.View.OriginX, x0 + 30);
        QCOMPARE(s.View.OriginY, y0 - 10);
        QCOMPARE(s.Info.FInfoText, "Střed plochy: (" + std::to_string(x0 + 30) + ", " +
                                       std::to_string(y0 - 10) + ")");
        QTest::mouseRelease(w->pbPlocha, Qt::RightButton, {}, QPoint(130, 90));

        // Middle: 50 px up adds 0.00001 to the scale.
        QTest::mousePress(w->pbPlocha, Qt::MiddleButton, {}, QPoint(10, 100));
        QTest::mouseMove(w->pbPlocha, QPoint(10, 50));
        QCOMPARE(s.View.ProjScale, 0.000133 + 50 / 5000000.0);
        QCOMPARE(s.Info.FInfoText, "Měřítko: 0" + sep + "0001430");
        QTest::mouseRelease(w->pbPlocha, Qt::MiddleButton, {}, QPoint(10, 50));

        // Right, while a body is followed: refused.
        QTest::keyClick(w.get(), 'z');
        const int64_t x1 = s.View.OriginX;
        const int64_t y1 = s.View.OriginY;
        QTest::mousePress(w->pbPlocha, Qt::RightButton, {}, QPoint(100, 100));
        QTest::mouseMove(w->pbPlocha, QPoint(300, 300));
        QTest::mouseRelease(w->pbPlocha, Qt::RightButton, {}, QPoint(300, 300));
        QCOMPARE(s.View.OriginX, x1);
        QCOMPARE(s.View.OriginY, y1);
        QCOMPARE(s.Info.FInfoText, std::string("Země do středu"));
    }

    void doubleClick() {
        auto w = ShownWindow();
        QVERIFY(w);
        const TState& s = w->state();
        const QPoint p(200, 150);
        // Qt delivers press, release, double click, release.
        QTest::mousePress(w->pbPlocha, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, p);
        QVERIFY(s.Running);
        QTest::mouseDClick(w->pbPlocha, Qt::LeftButton, {}, p);
        QVERIFY(!s.Running);
        // The double click is the second press too: a left drag runs from it.
        QVERIFY(s.Drag.Dragging);
        QCOMPARE(s.Drag.DragButton, TMouseButton::mbLeft);
        QTest::mouseMove(w->pbPlocha, p - QPoint(40, 0));
        QCOMPARE(s.View.ProjAngle, 92.0);
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, p - QPoint(40, 0));
        QVERIFY(!s.Drag.Dragging);
        QVERIFY(!s.Running);

        // Another button's double click only presses.
        QTest::mousePress(w->pbPlocha, Qt::RightButton, {}, p);
        QTest::mouseRelease(w->pbPlocha, Qt::RightButton, {}, p);
        QTest::mouseDClick(w->pbPlocha, Qt::RightButton, {}, p);
        QVERIFY(!s.Running);
        QVERIFY(s.Drag.Dragging);
        QCOMPARE(s.Drag.DragButton, TMouseButton::mbRight);
        QTest::mouseRelease(w->pbPlocha, Qt::RightButton, {}, p);

        QTest::mousePress(w->pbPlocha, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, p);
        QTest::mouseDClick(w->pbPlocha, Qt::LeftButton, {}, p);
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, p);
        QVERIFY(s.Running);
    }

    void ticksAdvanceTheBodies() {
        auto w = ShownWindow();
        QVERIFY(w);
        const TState& s = w->state();
        const double earth = s.Planets[3].Angle;
        const double moon = s.Moons[0].Angle;
        QTRY_VERIFY(s.Planets[3].Angle != earth && s.Moons[0].Angle != moon);

        // Paused, the ticks keep the angles but project anew: the reset's scale shows.
        QTest::mouseDClick(w->pbPlocha, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!s.Running);
        QTest::qWait(120);
        const double frozen = s.Planets[3].Angle;
        const int64_t sunRadius = s.Planets[0].Projected.Radius;
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QTRY_VERIFY(s.Planets[0].Projected.Radius != sunRadius);
        QTest::qWait(120);
        QCOMPARE(s.Planets[3].Angle, frozen);
    }

    void timerRestsWhileNothingCanChange() {
        auto w = ShownWindow();
        QVERIFY(w);
        const TState& s = w->state();
        // Paused with the about text still up: the ticks go on until it expires.
        QTest::mouseDClick(w->pbPlocha, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(!s.Running);
        QTest::keyClick(w.get(), Qt::Key_Home);  // a fresh five-second message
        QTest::qWait(300);
        QVERIFY(w->tmCas->isActive());
        QTRY_VERIFY_WITH_TIMEOUT(!w->tmCas->isActive(), 8000);
        QVERIFY(!s.Info.FInfoVisible);

        // Any command wakes it and the next tick shows the change.
        const int64_t sunRadius = s.Planets[0].Projected.Radius;
        QTest::keyClick(w.get(), Qt::Key_Escape);
        QVERIFY(w->tmCas->isActive());
        QTRY_VERIFY(s.Planets[0].Projected.Radius != sunRadius);

        // Running, it never rests, message or not.
        QTest::mouseDClick(w->pbPlocha, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(s.Running);
        QTest::qWait(5300);
        QVERIFY(w->tmCas->isActive());
    }

    // However long the interval, a command shows at once and its message goes after five
    // seconds; the bodies do not move for it.
    void commandsShowAtOnceAtALongInterval() {
        auto w = ShownWindow();
        QVERIFY(w);
        const TState& s = w->state();
        for (int i = 0; i < 2000; ++i) QTest::keyClick(w.get(), Qt::Key_PageDown);
        QCOMPARE(s.Interval, 10050u);
        // A tick armed at the long interval, with the message's five seconds and some to spare
        // before it: two thousand keys take a while on a loaded machine, and a tick armed on
        // the way came at a shorter interval.
        QTRY_VERIFY_WITH_TIMEOUT(w->tmCas->remainingTime() > 7000, 12000);
        QTRY_VERIFY(w->shownKey()->InfoSerial == s.Info.FInfoSerial);
        const double angle = s.Planets[3].Angle;

        QTest::keyClick(w.get(), 'z');
        QCOMPARE(s.Info.FInfoText, std::string("Země do středu"));
        // Well before the next tick, ten seconds away.
        QTRY_VERIFY_WITH_TIMEOUT(w->shownKey()->InfoSerial == s.Info.FInfoSerial, 1000);
        QVERIFY(w->shownKey()->InfoLive);
        QCOMPARE(s.Planets[3].Angle, angle);
        // Followed at once: the Earth stands in the middle of the surface.
        QCOMPARE(s.View.OriginX + s.Planets[3].Projected.X, w->pbPlocha->width() / 2);

        QTRY_VERIFY_WITH_TIMEOUT(!w->shownKey()->InfoLive, 6000);
        QCOMPARE(s.Planets[3].Angle, angle);  // still no tick
    }

    void infoMessagesAreLogged() {
        g_infoLines.clear();
        g_previousHandler = qInstallMessageHandler(CaptureInfo);
        qSetMessagePattern(QStringLiteral("%{if-category}%{category}: %{endif}%{message}"));
        const bool rulesFromEnvironment = qEnvironmentVariableIsSet("QT_LOGGING_RULES");
        auto restore = qScopeGuard([] {
            QLoggingCategory::setFilterRules(QString());
            qInstallMessageHandler(g_previousHandler);
        });

        auto w = std::make_unique<TfrmSystem>(Seed, nullptr);
        if (!rulesFromEnvironment) {
            // Off unless asked for.
            QVERIFY(ShowAndSettle(*w));
            QTest::keyClick(w.get(), 'x');
            QVERIFY(g_infoLines.isEmpty());
            w = std::make_unique<TfrmSystem>(Seed, nullptr);
        }

        QLoggingCategory::setFilterRules(QStringLiteral("orbitrax.info.debug=true"));
        QVERIFY(ShowAndSettle(*w));
        QCOMPARE(g_infoLines.size(), 1);
        QString about = QString::fromUtf8(AboutText.data(), AboutText.size());
        about.replace(QChar('\r'), QStringLiteral("\\r"));
        QCOMPARE(g_infoLines[0], QStringLiteral("orbitrax.info: ") + about);
        QVERIFY(g_infoLines[0].count(QStringLiteral("\\r")) == 2);

        QTest::keyClick(w.get(), 'z');
        QCOMPARE(g_infoLines.size(), 2);
        QCOMPARE(g_infoLines[1], QStringLiteral("orbitrax.info: Země do středu"));

        // Nothing posted, nothing logged; the same text posted again is logged again.
        QTest::keyClick(w.get(), 'Z');
        QTest::keyClick(w.get(), Qt::Key_Space);
        QCOMPARE(g_infoLines.size(), 2);
        QTest::keyClick(w.get(), 'z');
        QCOMPARE(g_infoLines.size(), 3);

        QTest::keyClick(w.get(), '0');
        QCOMPARE(g_infoLines.size(), 4);
        QVERIFY(g_infoLines[3].startsWith(
            QStringLiteral("orbitrax.info: Země\\rVzdálenost od Slunce: ")));
        QVERIFY(g_infoLines[3].endsWith(QStringLiteral("°\\r")));
        QVERIFY(!g_infoLines[3].contains(QChar('\r')));

        // Mouse commands log too.
        QTest::mousePress(w->pbPlocha, Qt::MiddleButton, {}, QPoint(10, 100));
        QTest::mouseMove(w->pbPlocha, QPoint(10, 90));
        QTest::mouseRelease(w->pbPlocha, Qt::MiddleButton, {}, QPoint(10, 90));
        QCOMPARE(g_infoLines.size(), 5);
        QVERIFY(g_infoLines[4].startsWith(QStringLiteral("orbitrax.info: Měřítko: ")));
    }

    // The user's choices outlive the window, in a settings file of the test's own: the next
    // window starts with them; one started from the defaults puts the defaults in their place,
    // but for the place the sky is seen from.
    void choicesAreRememberedBetweenRuns() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral("orbitrax.conf"));
        struct Run {
            const char* name;
            bool fromDefaults;
            bool change;  // Ctrl+plus twice, labels on, orbits off, the place Brno
            int32_t textSize;
            bool labels;
            bool orbits;
            const char* place;
        };
        const Run runs[] = {
            {"a first run shows the defaults", false, true, 0, false, true, "Praha"},
            {"the next starts as the last was left", false, false, 2, true, false, "Brno"},
            {"and so does the one after", false, false, 2, true, false, "Brno"},
            {"--vychozi starts from the defaults", true, false, 0, false, true, "Brno"},
            {"which are remembered from then on", false, false, 0, false, true, "Brno"},
        };
        for (const Run& run : runs) {
            QSettings settings(path, QSettings::IniFormat);
            TfrmSystem w(Seed, nullptr);
            w.rememberChoices(&settings, run.fromDefaults);
            QVERIFY(ShowAndSettle(w));
            QVERIFY2(w.state().TextSize == run.textSize, run.name);
            QVERIFY2(w.state().ShowLabels == run.labels, run.name);
            QVERIFY2(w.state().ShowOrbits == run.orbits, run.name);
            QVERIFY2(w.state().Sky.Place.Name == run.place, run.name);
            if (run.change) {
                QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
                QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
                QTest::keyClick(&w, 'l');
                QTest::keyClick(&w, Qt::Key_Space);
                QCOMPARE(w.state().TextSize, 2);
                QTest::keyClick(&w, 'g');
                QTest::keyClicks(&w, QStringLiteral("brno"));
                QTest::keyClick(&w, Qt::Key_Return);
                QCOMPARE(w.state().Sky.Place.Name, std::string("Brno"));
            }
        }
        // A window not told where to keep them remembers nothing and reads nothing.
        TfrmSystem plain(Seed, nullptr);
        QCOMPARE(plain.state().TextSize, 0);
    }
};

// A screen larger than the window's first size, so that maximising shows in the size.
int main(int argc, char** argv) {
    // Whatever a test might read or write of the user's own settings goes elsewhere.
    QStandardPaths::setTestModeEnabled(true);
    QTemporaryDir dir;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && dir.isValid()) {
        const QString path = dir.filePath(QStringLiteral("screen.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(R"({"screens": [{"name": "Test", "x": 0, "y": 0, "width": 1280,
                           "height": 1024, "logicalDpi": 96, "logicalBaseDpi": 96,
                           "dpr": 1}]})");
            file.close();
            qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + path.toLocal8Bit());
        }
    }
    QApplication app(argc, argv);
    TestFrmSystem test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_frmsystem.moc"
