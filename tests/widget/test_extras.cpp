// What the window offers on top of the classic controls: the command line, the key help, wheel
// zoom, labels, full screen, copying the message, and high-density screens.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QWheelEvent>
#include <QtTest>
#include <chrono>

#include "datemode.h"
#include "form.h"
#include "frmsystem.h"
#include "keyboard.h"

#ifndef ORBITRAX_BIN
#error "ORBITRAX_BIN must name the built program"
#endif

using namespace std::chrono_literals;

namespace {

QString Qs(const std::string& s) { return QString::fromStdString(s); }

// A window that holds still: fixed start angles, no ticks, "." as the decimal separator.
struct TStillForm {
    TfrmSystem form{42u, nullptr};
    TStillForm() {
        form.tmCas->stop();
        form.state().DecimalSeparator = ".";
    }
};

void SendWheel(QWidget* target, QPoint angle, QPoint pixels) {
    const QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), pixels, angle, Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(target, &event);
}

// Bounding box, in device pixels, of the pixels of `image` inside `area` that are not black.
QRect LitBox(const QImage& image, QRect area) {
    QRect box;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    area &= rgb.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if ((rgb.pixel(x, y) & 0xFFFFFF) != 0) box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

}  // namespace

class TestExtras : public QObject {
    Q_OBJECT
private slots:
    void commandLine_data();
    void commandLine();
    void silentXServerEndsInOneLine();
    void writeErrorsAreReported_data();
    void writeErrorsAreReported();
    void qtWarningsAreEscaped();
    void helpIsTheWindowsHelpInCzech();
    void qtOptionsStartTheWindow();
    void helpKeyHoldsSummaryFifteenSeconds_data();
    void helpKeyHoldsSummaryFifteenSeconds();
    void f1StillPostsAbout();
    void dateEntryTakesEnterAndBackspace_data();
    void dateEntryTakesEnterAndBackspace();
    void wheelZooms_data();
    void wheelZooms();
    void wheelWithoutVerticalMovementDoesNothing();
    void labelsKeyTogglesLabelsInThePicture();
    void f11TogglesFullScreen();
    void ctrlCCopiesLiveMessageWithNewlines();
    void ctrlCWithoutMessageLeavesClipboard();
    void geometryAndFontInLogicalPixels();
};

// ---- command line

void TestExtras::commandLine_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QStringList>("environment");  // NAME=value; DISPLAY and the like are unset
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");  // a pattern stdout must match
    QTest::addColumn<QString>("err");  // a pattern stderr must match

    const QStringList none;
    const QString oneLineNamingDisplay = "^orbitrax: [^\n]*DISPLAY[^\n]*\n$";
    QTest::newRow("help") << QStringList{"--help"} << none << 0 << "^Orbitrax – animovaný"
                          << "^$";
    QTest::newRow("short help") << QStringList{"-h"} << none << 0 << "Klávesy" << "^$";
    QTest::newRow("help-all is the help") << QStringList{"--help-all"} << none << 0
                                          << "Klávesy" << "^$";
    QTest::newRow("version") << QStringList{"--version"} << none << 0
                             << "^Orbitrax 1\\.0\\.0\\.0\n$" << "^$";
    // Qt's own options, in each of the forms Qt reads, are not the program's business.
    QTest::newRow("Qt options and the version")
        << QStringList{"-platform", "offscreen", "--display", ":1", "--style=fusion", "-reverse",
                       "--version"}
        << none << 0 << "^Orbitrax 1\\.0\\.0\\.0\n$" << "^$";
    QTest::newRow("Qt option with = and the help")
        << QStringList{"--platform=offscreen", "--help"} << none << 0 << "Klávesy" << "^$";
    // One line on stderr that names the culprit, nothing on stdout.
    QTest::newRow("unknown option") << QStringList{"--frobnicate"} << none << 2 << "^$"
                                    << "^orbitrax: [^\n]*frobnicate[^\n]*\n$";
    QTest::newRow("unknown short option")
        << QStringList{"-q"} << none << 2 << "^$" << "^orbitrax: [^\n]*q[^\n]*\n$";
    QTest::newRow("stray argument")
        << QStringList{"mars"} << none << 2 << "^$" << "^orbitrax: [^\n]*mars[^\n]*\n$";
    // The help wins wherever it stands, then the version.
    QTest::newRow("help after an unknown option")
        << QStringList{"--x", "--help"} << none << 0 << "Klávesy" << "^$";
    QTest::newRow("version after an unknown option")
        << QStringList{"--x", "--version"} << none << 0 << "^Orbitrax 1\\.0\\.0\\.0\n$" << "^$";
    // What the terminal would take for its own commands is shown escaped.
    QTest::newRow("escape sequences echoed escaped")
        << QStringList{QStringLiteral("--\x1b]0;x\x07\u009b2J")} << none << 2 << "^$"
        << "^orbitrax: [^\n]*--\\\\x1b\\]0;x\\\\x07\\\\xc2\\\\x9b2J[^\n\x1b\x07\u009b]*\n$";
    // A style sheet that would be read for ever.
    QTest::newRow("style sheet from a device")
        << QStringList{"-stylesheet", "/dev/zero"} << QStringList{"DISPLAY=:4711"} << 2 << "^$"
        << "^orbitrax: [^\n]*/dev/zero[^\n]*\n$";
    QTest::newRow("Qt option without its value")
        << QStringList{"-display"} << none << 2 << "^$" << "^orbitrax: [^\n]*display[^\n]*\n$";
    // The date: --poloha prints the table without a display, with the locale's separator, in
    // the zone's local time; a bad date is one line and status 2.
    QTest::newRow("--poloha in Czech, in UT")
        << QStringList{"--poloha", "2020-12-21T17:14"}
        << QStringList{"TZ=UTC", "LC_ALL=cs_CZ.UTF-8"} << 0
        << "^Polohy těles 21\\. 12\\. 2020 17:14 [^\n]*\nMerkur: 272,84\n(.*\n){22}Triton: "
           "\\d+,\\d\\d\n$"
        << "^$";
    QTest::newRow("--poloha= in Prague with a point")
        << QStringList{"--poloha=21. 12. 2020 18:14"} << QStringList{"TZ=Europe/Prague", "LC_ALL=C"}
        << 0 << "^Polohy těles 21\\. 12\\. 2020 18:14 [^\n]*\nMerkur: 272\\.84\n"
        << "^$";
    QTest::newRow("--poloha, a date that is none")
        << QStringList{"--poloha", "2020-02-30"} << none << 2 << "^$"
        << "^orbitrax: neplatné datum „2020-02-30“[^\n]*31\\. 12\\. 3000[^\n]*\n$";
    // The sky: --obloha prints the header and the tab-separated table, --misto names the place;
    // a place that is none is one line and status 2.
    QTest::newRow("--obloha from Brno in Czech, in UT")
        << QStringList{"--obloha", "2020-12-21T17:14", "--misto", "brno"}
        << QStringList{"TZ=UTC", "LC_ALL=cs_CZ.UTF-8"} << 0
        << "^Obloha – Brno \\(49,19° s\\. š\\., 16,61° v\\. d\\.\\), 21\\. 12\\. 2020 17:14 "
           "místního času\ntěleso\tvýška\tazimut\tvýchod\tkulminace\tzápad\telongace\tviditelnost\n"
           "Slunce\t-\\d+,\\d\t\\d+,\\d\t\\d\\d:\\d\\d\t(.*\n){9}Pluto\t[^\n]*\n$"
        << "^$";
    QTest::newRow("--misto= before --obloha, free coordinates, a point")
        << QStringList{"--misto=-33.87,151.21", "--obloha=2024-01-01"}
        << QStringList{"TZ=UTC", "LC_ALL=C"} << 0
        << "^Obloha – 33\\.87° j\\. š\\., 151\\.21° v\\. d\\., 1\\. 1\\. 2024 00:00 [^\n]*\n"
        << "^$";
    QTest::newRow("--obloha, a place that is none")
        << QStringList{"--obloha", "--misto", "Brnoo"} << none << 2 << "^$"
        << "^orbitrax: neznámé místo „Brnoo“[^\n]*49\\.19,16\\.61[^\n]*\n$";
    QTest::newRow("--datum, a date that is none")
        << QStringList{"--datum=1000-01-00"} << none << 2 << "^$"
        << "^orbitrax: neplatné datum „1000-01-00“[^\n]*\n$";
    // A huge argument is quoted by its start only.
    QTest::newRow("--datum, 130 000 digits")
        << QStringList{"--datum", QString(130000, '1')} << none << 2 << "^$"
        << "^orbitrax: neplatné datum „1{64}…“[^\n]{0,300}\n$";
    QTest::newRow("empty platform")
        << QStringList{"-platform", ""} << QStringList{"DISPLAY=:4711"} << 2 << "^$"
        << "^orbitrax: volba „-platform“ potřebuje neprázdnou hodnotu[^\n]*\n$";
    // Every way the display can be missing or unusable: one line and status 1, no abort.
    QTest::newRow("no display") << QStringList{} << none << 1 << "^$" << oneLineNamingDisplay;
    QTest::newRow("no X server at DISPLAY")
        << QStringList{} << QStringList{"DISPLAY=:4711"} << 1 << "^$" << oneLineNamingDisplay;
    QTest::newRow("no X server at -display")
        << QStringList{"-display", ":4711"} << none << 1 << "^$" << oneLineNamingDisplay;
    QTest::newRow("unknown platform")
        << QStringList{"--platform", "bogus"} << QStringList{"DISPLAY=:4711"} << 1 << "^$"
        << oneLineNamingDisplay;
    QTest::newRow("unknown platform with =")
        << QStringList{"--platform=bogus"} << none << 1 << "^$" << oneLineNamingDisplay;
    // Platforms that start and fail only when the window is made, or show nothing of it.
    QTest::newRow("framebuffer without a screen")
        << QStringList{"-platform", "linuxfb"} << none << 1 << "^$"
        << "^orbitrax: [^\n]*linuxfb[^\n]*DISPLAY\n$";
    QTest::newRow("framebuffer from QT_QPA_PLATFORM")
        << QStringList{} << QStringList{"QT_QPA_PLATFORM=linuxfb"} << 1 << "^$"
        << "^orbitrax: [^\n]*linuxfb[^\n]*DISPLAY\n$";
    QTest::newRow("Vulkan-only platform")
        << QStringList{"-platform", "vkkhrdisplay"} << none << 1 << "^$"
        << "^orbitrax: [^\n]*vkkhrdisplay[^\n]*DISPLAY\n$";
    // WAYLAND_DISPLAY is set, so the line names it rather than asking for it.
    QTest::newRow("no compositor at WAYLAND_DISPLAY")
        << QStringList{} << QStringList{"WAYLAND_DISPLAY=orbitrax-none"} << 1 << "^$"
        << "^orbitrax: displej WAYLAND_DISPLAY=orbitrax-none nelze otevřít[^\n]*\n$";
}

void TestExtras::commandLine() {
    QFETCH(QStringList, args);
    QFETCH(QStringList, environment);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    QProcess process;
    // None of these needs a display: the program must answer before it looks for one.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    for (const QString& assignment : environment) {
        env.insert(assignment.section('=', 0, 0), assignment.section('=', 1));
    }
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORBITRAX_BIN), args);
    QVERIFY2(process.waitForFinished(30000), "the program did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    const QString stdOut = QString::fromUtf8(process.readAllStandardOutput());
    const QString stdErr = QString::fromUtf8(process.readAllStandardError());
    QCOMPARE(process.exitCode(), status);
    QVERIFY2(QRegularExpression(out).match(stdOut).hasMatch(), qPrintable(stdOut));
    QVERIFY2(QRegularExpression(err).match(stdErr).hasMatch(), qPrintable(stdErr));
}

// An X server that takes the connection and never answers: the program gives up after a few
// seconds with the display's line instead of waiting for ever.
void TestExtras::silentXServerEndsInOneLine() {
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    QVERIFY(listener >= 0);
    int display = -1;
    for (int d = 170; d < 230 && display < 0; ++d) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(6000 + d));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        if (::bind(listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0) {
            display = d;
        }
    }
    if (display < 0 || ::listen(listener, 4) != 0) {
        ::close(listener);
        QSKIP("no free port for a silent X server");
    }

    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    const QString name = QStringLiteral("127.0.0.1:%1").arg(display);
    env.insert(QStringLiteral("DISPLAY"), name);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORBITRAX_BIN), QStringList{});
    const bool ended = process.waitForFinished(30000);
    ::close(listener);
    if (!ended) process.kill();
    QVERIFY2(ended, "the program waited for ever");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(QRegularExpression("^orbitrax: displej DISPLAY=" + QRegularExpression::escape(name) +
                                " nelze otevřít[^\n]*\n$")
                 .match(err)
                 .hasMatch(),
             qPrintable(err));
}

void TestExtras::writeErrorsAreReported_data() {
    QTest::addColumn<QStringList>("args");
    QTest::newRow("--help") << QStringList{"--help"};
    QTest::newRow("--version") << QStringList{"--version"};
    QTest::newRow("--poloha") << QStringList{"--poloha", "2020-12-21"};
}

// Output to a full disk: one line on stderr and a status that says it failed.
void TestExtras::writeErrorsAreReported() {
    QFETCH(QStringList, args);
    QProcess process;
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(ORBITRAX_BIN), args);
    QVERIFY2(process.waitForFinished(30000), "the program did not end");
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    QCOMPARE(process.exitCode(), 1);
    const QString err = QString::fromUtf8(process.readAllStandardError());
    QVERIFY2(QRegularExpression("^orbitrax: na standardní výstup nelze zapsat: na zařízení není "
                                "volné místo\n$")
                 .match(err)
                 .hasMatch(),
             qPrintable(err));
}

// Qt's own warning quotes the style asked for; the escape sequence in it reaches the terminal
// escaped, as in the program's own lines.
void TestExtras::qtWarningsAreEscaped() {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORBITRAX_BIN),
                  {QStringLiteral("-style"), QStringLiteral("\x1b[31mnope")});
    QByteArray err;
    for (int i = 0; i < 100 && !err.contains("nope"); ++i) {
        process.waitForReadyRead(100);
        err += process.readAllStandardError();
    }
    process.kill();
    process.waitForFinished(10000);
    err += process.readAllStandardError();
    QVERIFY2(err.contains("\\x1b[31mnope"), err.constData());
    QVERIFY2(!err.contains('\x1b'), err.constData());
}

void TestExtras::helpIsTheWindowsHelpInCzech() {
    QProcess process;
    process.start(QStringLiteral(ORBITRAX_BIN), {QStringLiteral("--help")});
    QVERIFY(process.waitForFinished(30000));
    const QString help = QString::fromUtf8(process.readAllStandardOutput());
    // The keys and the mouse as the window's own help tells them, line by line.
    for (const QString& line : Qs(std::string(HelpText)).split(QChar(InfoLineBreak))) {
        QVERIFY2(help.contains(line + "\n"), qPrintable("missing: " + line));
    }
    QVERIFY(help.contains("--version"));
    QVERIFY(help.contains("-platform"));
    for (const char* english : {"Usage", "Options", "Arguments", "Displays", "help-all"}) {
        QVERIFY2(!help.contains(QLatin1String(english)), english);
    }
    QVERIFY(!help.contains(QStringLiteral(ORBITRAX_BIN)));
}

void TestExtras::qtOptionsStartTheWindow() {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) env.remove(name);
    process.setProcessEnvironment(env);
    process.start(QStringLiteral(ORBITRAX_BIN),
                  {"-platform", "offscreen", "-style", "fusion", "--reverse",
                   "-qwindowgeometry", "320x240", "--qwindowtitle=Orbitrax"});
    QVERIFY(process.waitForStarted(30000));
    // Still running after a while: the options were taken and the window is up.
    QVERIFY2(!process.waitForFinished(1500),
             qPrintable(QString::fromUtf8(process.readAllStandardError())));
    process.kill();
    process.waitForFinished(30000);
}

// ---- key help

void TestExtras::helpKeyHoldsSummaryFifteenSeconds_data() {
    QTest::addColumn<char>("key");
    QTest::newRow("h") << 'h';
    QTest::newRow("?") << '?';
}

void TestExtras::helpKeyHoldsSummaryFifteenSeconds() {
    QFETCH(char, key);
    TStillForm f;
    TInfo& info = f.form.state().Info;
    const TTime before = TClock::now();
    QTest::keyClick(&f.form, key);
    const TTime after = TClock::now();

    QCOMPARE(Qs(info.FInfoText), Qs(std::string(HelpText)));
    QVERIFY(InfoIsLive(info, before + 14s));
    QVERIFY(!InfoIsLive(info, after + 15s + 1ms));

    // The next message takes its place with the usual five seconds.
    QTest::keyClick(&f.form, 'x');
    QCOMPARE(Qs(info.FInfoText), QStringLiteral("Libovolný střed"));
    QVERIFY(!InfoIsLive(info, TClock::now() + 5s + 1ms));
}

void TestExtras::f1StillPostsAbout() {
    TStillForm f;
    QTest::keyClick(&f.form, Qt::Key_F1);
    QCOMPARE(Qs(f.form.state().Info.FInfoText), Qs(std::string(AboutText)));
}

// ---- the date entry

void TestExtras::dateEntryTakesEnterAndBackspace_data() {
    QTest::addColumn<int>("enter");
    QTest::addColumn<QString>("text");  // what the platform types with Enter and Backspace

    QTest::newRow("Return, with its text") << int(Qt::Key_Return) << "typed";
    QTest::newRow("Return, no text") << int(Qt::Key_Return) << "";
    QTest::newRow("keypad Enter, no text") << int(Qt::Key_Enter) << "";
}

// Enter and Backspace reach the entry by their keys, whatever text the platform sends with them.
void TestExtras::dateEntryTakesEnterAndBackspace() {
    QFETCH(int, enter);
    QFETCH(QString, text);
    const bool typed = !text.isEmpty();

    TStillForm f;
    f.form.state().Date.UtcOffset = ZeroUtcOffset;
    QTest::keyClicks(&f.form, "d2020-12-21 17:149");
    QTest::sendKeyEvent(QTest::Click, &f.form, Qt::Key_Backspace, typed ? QString("\b") : QString(),
                        Qt::NoModifier);
    QCOMPARE(Qs(f.form.state().Info.FInfoText), QStringLiteral("Datum: 2020-12-21 17:14_"));
    QTest::sendKeyEvent(QTest::Click, &f.form, static_cast<Qt::Key>(enter),
                        typed ? QString("\r") : QString(),
                        enter == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    QVERIFY(f.form.state().Date.On);
    QVERIFY(!f.form.state().Date.Entry.Open);
    QCOMPARE(Qs(FormatCivil(ShownCivil(f.form.state()))), QStringLiteral("21. 12. 2020 17:14"));
}

// ---- wheel zoom

void TestExtras::wheelZooms_data() {
    QTest::addColumn<double>("startScale");
    QTest::addColumn<QPoint>("angle");
    QTest::addColumn<QPoint>("pixels");
    QTest::addColumn<double>("scale");
    QTest::addColumn<QString>("message");

    const double s = 0.000133;
    QTest::newRow("notch up") << s << QPoint(0, 120) << QPoint() << s * 1.1
                              << "Měřítko: 0.0001463";
    QTest::newRow("notch down") << s << QPoint(0, -120) << QPoint() << s / 1.1
                                << "Měřítko: 0.0001209";
    QTest::newRow("three notches") << s << QPoint(0, 360) << QPoint() << s * 1.1 * 1.1 * 1.1
                                   << "Měřítko: 0.0001770";
    // Touchpads: the pixel delta wins over the angle that comes with it.
    QTest::newRow("pixels, a notch's worth") << s << QPoint(0, 15) << QPoint(0, 120) << s * 1.1
                                             << "Měřítko: 0.0001463";
    QTest::newRow("pixels, half a notch") << s << QPoint(0, 60) << QPoint(0, 60)
                                          << s * std::sqrt(1.1) << "Měřítko: 0.0001395";
    // A middle drag can leave the scale at exactly zero; the wheel must still get out of it,
    // either way.
    QTest::newRow("from zero up") << 0.0 << QPoint(0, 120) << QPoint() << 2e-7 * 1.1
                                  << "Měřítko: 0.0000002";
    QTest::newRow("from zero down") << 0.0 << QPoint(0, -120) << QPoint() << 2e-7 / 1.1
                                    << "Měřítko: 0.0000002";
    QTest::newRow("negative scale grows away from zero")
        << -0.001 << QPoint(0, 120) << QPoint() << -0.0011 << "Měřítko: -0.0011000";
}

void TestExtras::wheelZooms() {
    QFETCH(double, startScale);
    QFETCH(QPoint, angle);
    QFETCH(QPoint, pixels);
    QFETCH(double, scale);
    QFETCH(QString, message);

    TStillForm f;
    TView& view = f.form.state().View;
    view.ProjScale = startScale;
    RebuildViewMatrix(view);
    const TTime before = TClock::now();
    SendWheel(f.form.pbPlocha, angle, pixels);

    QVERIFY2(std::abs(view.ProjScale - scale) <= 1e-12 * std::abs(scale),
             qPrintable(QString::number(view.ProjScale, 'g', 17)));
    QVERIFY(view.ProjScale != 0.0);
    TMatrix4 expected;
    BuildViewMatrix(expected, view.ProjScale, view.ProjLength, view.ProjAngle);
    QVERIFY(view.ViewMatrix == expected);
    const TInfo& info = f.form.state().Info;
    QCOMPARE(Qs(info.FInfoText), message);
    QVERIFY(InfoIsLive(info, before));
}

void TestExtras::wheelWithoutVerticalMovementDoesNothing() {
    TStillForm f;
    const TState& s = f.form.state();
    const double scale = s.View.ProjScale;
    SendWheel(f.form.pbPlocha, QPoint(120, 0), QPoint());  // a sideways tilt of the wheel
    SendWheel(f.form.pbPlocha, QPoint(), QPoint());        // the end of a touchpad gesture
    QCOMPARE(s.View.ProjScale, scale);
    QCOMPARE(s.Info.FInfoSerial, uint64_t{0});
}

// ---- labels

void TestExtras::labelsKeyTogglesLabelsInThePicture() {
    TStillForm f;
    TState& s = f.form.state();
    f.form.resize(800, 600);
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    StepFrame(s);
    QCOMPARE(s.ShowLabels, false);

    // Below the message, so that only the scene is compared.
    const auto scene = [&] {
        return f.form.pbPlocha->grab().toImage().copy(0, 120, 800, 480);
    };
    const QImage plain = scene();
    QTest::keyClick(&f.form, 'l');
    QCOMPARE(s.ShowLabels, true);
    QCOMPARE(Qs(s.Info.FInfoText), QStringLiteral("Popisky zapnuty"));
    const QImage labelled = scene();
    QVERIFY(labelled != plain);

    QTest::keyClick(&f.form, 'l');
    QCOMPARE(s.ShowLabels, false);
    QCOMPARE(Qs(s.Info.FInfoText), QStringLiteral("Popisky vypnuty"));
    QCOMPARE(scene(), plain);
}

// ---- full screen

void TestExtras::f11TogglesFullScreen() {
    TStillForm f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QCoreApplication::processEvents();  // the first paint maximises the window
    const Qt::WindowStates shown = f.form.windowState();
    QVERIFY(!f.form.isFullScreen());

    QTest::keyClick(&f.form, Qt::Key_F11);
    QVERIFY(f.form.isFullScreen());
    QTest::keyClick(&f.form, Qt::Key_F11);
    QVERIFY(!f.form.isFullScreen());
    QCOMPARE(f.form.windowState(), shown);
}

// ---- copy

void TestExtras::ctrlCCopiesLiveMessageWithNewlines() {
    TStillForm f;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("before"));
    QTest::keyClick(&f.form, 's');
    QTest::keyClick(&f.form, '0');  // the facts of the Sun, several lines
    const TInfo& info = f.form.state().Info;
    const uint64_t serial = info.FInfoSerial;
    QVERIFY(Qs(info.FInfoText).contains(QChar(InfoLineBreak)));

    QTest::keyClick(&f.form, Qt::Key_C, Qt::ControlModifier);
    const QString copied = clipboard->text();
    QVERIFY(!copied.contains(QChar(InfoLineBreak)));
    QCOMPARE(copied.split('\n'), Qs(info.FInfoText).split(QChar(InfoLineBreak)));
    QVERIFY(copied.startsWith(QStringLiteral("Slunce")));
    // Copying is no command: the message stays as it was.
    QCOMPARE(info.FInfoSerial, serial);
}

void TestExtras::ctrlCWithoutMessageLeavesClipboard() {
    TStillForm f;
    QClipboard* clipboard = QGuiApplication::clipboard();
    clipboard->setText(QStringLiteral("kept"));
    QTest::keyClick(&f.form, Qt::Key_C, Qt::ControlModifier);  // nothing posted yet
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));

    // A message that has run out is not copied either.
    QTest::keyClick(&f.form, 'x');
    f.form.state().Info.FInfoTime -= 6s;
    QTest::keyClick(&f.form, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard->text(), QStringLiteral("kept"));
}

// ---- high-density screens; CTest runs this case a second time under QT_SCALE_FACTOR=2

void TestExtras::geometryAndFontInLogicalPixels() {
    const double ratio = qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble();
    TStillForm f;
    TState& s = f.form.state();
    s.FFirstPaint = false;  // keeps the window at the size set here instead of maximising it
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    f.form.resize(640, 480);
    QTRY_COMPARE(f.form.pbPlocha->size(), QSize(640, 480));

    QCOMPARE(s.SurfaceWidth, 640);
    QCOMPARE(s.SurfaceHeight, 480);
    QCOMPARE(s.View.OriginX, 320);
    QCOMPARE(s.View.OriginY, 240);

    // Nothing but the message on the surface: the bodies are sent far off it.
    s.CentreName = " ";
    s.View.OriginX = -1000000;
    s.ShowOrbits = false;
    StepFrame(s);
    const QString line = QStringLiteral("Měřítko: 0.0001330");
    SetInfo(s.Info, line.toStdString(), TClock::now());

    const QPixmap grab = f.form.pbPlocha->grab();
    QCOMPARE(grab.devicePixelRatio(), ratio);
    QCOMPARE(grab.size(), QSize(640, 480) * ratio);

    // The text has the size of the 11-pixel font in logical pixels, however dense the screen.
    const QRect box = LitBox(grab.toImage(), QRect(QPoint(0, 0), QSize(320, 60) * ratio));
    QVERIFY(!box.isEmpty());
    const QFontMetrics metrics(f.form.font());
    const double width = box.width() / ratio;
    const double height = box.height() / ratio;
    QVERIFY2(std::abs(width - metrics.horizontalAdvance(line)) <= 3, qPrintable(QString::number(width)));
    QVERIFY2(height >= 7 && height <= metrics.height(), qPrintable(QString::number(height)));
    QVERIFY(box.left() / ratio < 20 && box.top() / ratio < 20);
}

QTEST_MAIN(TestExtras)
#include "test_extras.moc"
