// The window's help for a new user: the status line in the picture, clicking a body, keyboard
// zoom, saving the picture, and Ctrl+Insert.
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QStyleHints>
#include <QTemporaryDir>
#include <QtTest>
#include <unistd.h>

#include "frmsystem.h"
#include "hittest.h"
#include "status.h"

namespace {

// Each test opens its own window through StillWindow, sends it mouse or key events, and reads the
// outcome from the window's TState, from grabbed images or from the files saved. The window has
// settled and its timer is stopped before the first event, so a change in the state can be put
// down to the event sent. The fixed seed lets the click tests count on where the bodies lie. Tests
// that save first point the window at a temporary folder, because Ctrl+S writes a real file.
constexpr uint32_t Seed = 20260101;

QString Qs(const std::string& s) { return QString::fromStdString(s); }

// A window shown offscreen and maximised, its timer stopped so nothing moves under the test.
std::unique_ptr<TfrmSystem> StillWindow() {
    auto w = std::make_unique<TfrmSystem>(Seed, nullptr);
    w->show();
    if (!QTest::qWaitForWindowExposed(w.get())) return nullptr;
    // Body positions on the surface depend on its size, so the wait goes on until the first paint
    // is done, the window is maximised and both the state and pbPlocha have the final size. A
    // click computed earlier could miss its body. On a timeout the caller gets null and must check
    // for it.
    if (!QTest::qWaitFor([&] {
            return !w->state().FFirstPaint && w->isMaximized() &&
                   w->state().SurfaceWidth == w->width() && w->pbPlocha->size() == w->size();
        })) {
        return nullptr;
    }
    // This turn of the event loop handles events still queued from showing and maximising.
    QTest::qWait(50);
    w->tmCas->stop();
    // The expected messages contain "0.0001463" and "3.0", so the separator is fixed instead of
    // left as the window set it.
    w->state().DecimalSeparator = ".";
    return w;
}

// Where the body's centre is on the surface.
QPoint CentreOf(const TState& s, TBodyRef body) {
    // BodyCentre gives 64-bit coordinates. Narrowing them to int is fine only for bodies on or
    // near the surface, as here.
    int64_t x = 0;
    int64_t y = 0;
    BodyCentre(s, body, x, y);
    return QPoint(static_cast<int>(x), static_cast<int>(y));
}

// A single click takes effect only once this interval has passed without a second one, so the
// waits below are built on the platform's own value.
int DoubleClickMs() { return QGuiApplication::styleHints()->mouseDoubleClickInterval(); }

// How many pixels of the colour lie in the rectangle.
int CountColour(const QImage& image, QRect area, TColor colour) {
    // A common format makes pixel() comparable whatever the source held. The mask in the loop then
    // drops the alpha byte, which qRgb sets to 0xFF.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRgb want = qRgb(static_cast<int>(RedOf(colour)), static_cast<int>(GreenOf(colour)),
                           static_cast<int>(BlueOf(colour)));
    int n = 0;
    // Clipping keeps pixel() inside the image when the surface is narrower than the area. QRect's
    // bottom() and right() are inclusive, hence <= in the loops; an empty intersection gives 0.
    area &= rgb.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) n += (rgb.pixel(x, y) & 0xFFFFFF) == (want & 0xFFFFFF);
    }
    return n;
}

// How many pixels differ between two pictures in the rectangle.
int CountDifferent(const QImage& a, const QImage& b, QRect area) {
    const QImage ra = a.convertToFormat(QImage::Format_RGB32);
    const QImage rb = b.convertToFormat(QImage::Format_RGB32);
    int n = 0;
    // The area is clipped to the first picture only, so the second must be at least as large.
    area &= ra.rect();
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) n += ra.pixel(x, y) != rb.pixel(x, y);
    }
    return n;
}

}  // namespace

// Qt Test runs each private slot as a separate test. A slot ending in _data runs before its
// namesake and fills the table whose rows the namesake is called with. The class has no fields, so
// no test hands anything to the next.
class TestOverlay : public QObject {
    Q_OBJECT
private slots:
    void clickOnABodyFollowsItAndPostsItsFacts();
    void doubleClickOnABodyOnlyPauses();
    void statusLineIsInThePictureUntilIHidesIt();
    void zoomKeysIncludingTheKeypad();
    void ctrlInsertAddsTwoDaysLikeInsert();
    void ctrlSSavesThePicture();
    void ctrlSNeverOverwrites();
    void ctrlSReportsWhyItCannotSave_data();
    void ctrlSReportsWhyItCannotSave();
};

void TestOverlay::clickOnABodyFollowsItAndPostsItsFacts() {
    auto w = StillWindow();
    QVERIFY(w);
    const TState& s = w->state();
    const TBodyRef earth{TBodyRef::TKind::Planet, 3};
    const QPoint at = CentreOf(s, earth);
    // Stops here if another body covers the Earth's centre, since the click would then select that
    // body and the later checks would mislead.
    QVERIFY2(BodyAt(s, at.x(), at.y()) == earth, "the Earth is in plain view with this seed");

    QTest::mouseClick(w->pbPlocha, Qt::LeftButton, {}, at);
    QCOMPARE(s.CentreName, std::string());  // not before the double-click interval is over
    // Keeps the event loop running until the delayed action has happened, or fails at the macro's
    // timeout.
    QTRY_COMPARE(s.CentreName, std::string("Země"));
    QVERIFY(Qs(s.Info.FInfoText).startsWith(QStringLiteral("Země\rVzdálenost od Slunce: 149597850 km\r")));
    QVERIFY(!s.Drag.Dragging);

    // Empty space: nothing happens.
    const uint64_t serial = s.Info.FInfoSerial;
    QTest::mouseClick(w->pbPlocha, Qt::LeftButton, {}, QPoint(3, 3));
    // To show that nothing happens, the wait must outlast the double-click interval; a check made
    // at once would pass even if an action were still pending.
    QTest::qWait(DoubleClickMs() + 100);
    QCOMPARE(s.Info.FInfoSerial, serial);
    QCOMPARE(s.CentreName, std::string("Země"));
}

void TestOverlay::doubleClickOnABodyOnlyPauses() {
    auto w = StillWindow();
    QVERIFY(w);
    const TState& s = w->state();
    const QPoint at = CentreOf(s, {TBodyRef::TKind::Planet, 0});  // the Sun
    // On its own this click would make the window follow the Sun once the interval is over. The
    // double click has to cancel that and pause instead.
    QTest::mouseClick(w->pbPlocha, Qt::LeftButton, {}, at);
    QTest::mouseDClick(w->pbPlocha, Qt::LeftButton, {}, at);
    QTest::mouseRelease(w->pbPlocha, Qt::LeftButton, {}, at);
    QVERIFY(!s.Running);
    // A follow left pending by the first click would have set CentreName by now. Running is
    // checked again because a late click action could also have resumed the motion.
    QTest::qWait(DoubleClickMs() + 150);
    QCOMPARE(s.CentreName, std::string());
    QVERIFY(!s.Running);
}

void TestOverlay::statusLineIsInThePictureUntilIHidesIt() {
    auto w = StillWindow();
    QVERIFY(w);
    const QRect bottomLeft(0, w->pbPlocha->height() - 30, 500, 30);
    const QImage shown = w->pbPlocha->grab().toImage();
    // Finding the colour here gives the later count of zero its meaning: the strip and the colour
    // are the right ones.
    QVERIFY(CountColour(shown, bottomLeft, clStatus) > 0);

    QTest::keyClick(w.get(), 'i');
    QCOMPARE(w->state().Info.FInfoText, std::string("Stavový řádek vypnut"));
    const QImage hidden = w->pbPlocha->grab().toImage();
    QCOMPARE(CountColour(hidden, bottomLeft, clStatus), 0);
    QVERIFY(CountDifferent(shown, hidden, bottomLeft) > 200);  // a line of text
}

void TestOverlay::zoomKeysIncludingTheKeypad() {
    auto w = StillWindow();
    QVERIFY(w);
    const TState& s = w->state();
    // The expected values repeat the key presses as factors of 1.1. QCOMPARE allows doubles a tiny
    // relative difference, so rounding in scale * 1.1 / 1.1 does no harm.
    const double scale = s.View.ProjScale;
    QTest::keyClick(w.get(), '+');
    QCOMPARE(s.View.ProjScale, scale * 1.1);
    // One step of 1.1 leads to 0.0001463, so a new window starts at about 0.000133. Changing the
    // start scale or the step changes this text.
    QCOMPARE(s.Info.FInfoText, "Měřítko: " + std::string("0.0001463"));
    QTest::keyClick(w.get(), Qt::Key_Minus, Qt::KeypadModifier);
    QCOMPARE(s.View.ProjScale, scale * 1.1 / 1.1);
    QTest::keyClick(w.get(), Qt::Key_Plus, Qt::KeypadModifier);
    QCOMPARE(s.View.ProjScale, scale * 1.1 / 1.1 * 1.1);
    QTest::keyClick(w.get(), 'f');
    // The fitted scale depends on the window's size, so only an upper bound is checked.
    QVERIFY(s.View.ProjScale < scale);  // all the planets around the Sun at the window's size
    QVERIFY(Qs(s.Info.FInfoText).startsWith(QStringLiteral("Měřítko: ")));
}

void TestOverlay::ctrlInsertAddsTwoDaysLikeInsert() {
    auto w = StillWindow();
    QVERIFY(w);
    QTest::keyClick(w.get(), Qt::Key_Insert, Qt::ControlModifier);
    // An absolute value, valid only for a window whose speed is untouched: 1.0 at the start plus 2
    // gives 3.0.
    QCOMPARE(w->state().DaysPerTick, 3.0);
    QCOMPARE(w->state().Info.FInfoText, std::string("Rychlost pohybu: 3.0 [dny]"));
}

void TestOverlay::ctrlSSavesThePicture() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("Obrázky/nová"));  // made on demand
    auto w = StillWindow();
    QVERIFY(w);
    w->setPictureFolder(folder);
    QTest::keyClick(w.get(), 'z');
    // A copy, where other tests hold a reference, because state() goes on changing. It is taken
    // after the z key so that the comparisons at the end see only what Ctrl+S did.
    const TState before = w->state();

    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    // There is no wait before listing, so the save has to be finished when the key event returns.
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.png")}, QDir::Files);
    QCOMPARE(files.size(), 1);
    QVERIFY2(QRegularExpression(QStringLiteral("^orbitrax-\\d{8}-\\d{6}\\.png$")).match(files[0]).hasMatch(),
             qPrintable(files[0]));
    const QString path = QDir(folder).filePath(files[0]);
    QCOMPARE(Qs(w->state().Info.FInfoText), QStringLiteral("Obrázek uložen: ") + QDir::toNativeSeparators(path));

    const QImage saved(path);
    // The picture is saved in device pixels: at a ratio of 2, an 800 by 600 widget gives 1600 by
    // 1200.
    QCOMPARE(saved.size(), w->pbPlocha->size() * w->pbPlocha->devicePixelRatio());
    // The status line and the message of the moment are in it.
    const QRect bottomLeft(0, saved.height() - 30, 500, 30);
    QVERIFY(CountColour(saved, bottomLeft, clStatus) > 0);
    QVERIFY(CountColour(saved, QRect(0, 0, 200, 30), clWhite) > 0);
    // Saving changed nothing else, and Ctrl+S did not follow the Sun.
    QCOMPARE(w->state().CentreName, before.CentreName);
    QCOMPARE(w->state().View.ProjScale, before.View.ProjScale);
}

void TestOverlay::ctrlSNeverOverwrites() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    // Pictures already taken in this second and the next two.
    const QDateTime now = QDateTime::currentDateTime();
    // The second in which the window will save is not known yet, so three are occupied. Both saves
    // below must fall within them for the numbered names to appear.
    for (int k = 0; k < 3; ++k) {
        // The single quotes keep the fixed parts literal; unquoted, letters such as "t" and "ap"
        // would be read as date format codes.
        QFile f(dir.filePath(now.addSecs(k).toString(QStringLiteral("'orbitrax-'yyyyMMdd-HHmmss'.png'"))));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("old");
    }
    auto w = StillWindow();
    QVERIFY(w);
    w->setPictureFolder(dir.path());
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    const QStringList files = QDir(dir.path()).entryList({QStringLiteral("*.png")}, QDir::Files);
    QCOMPARE(files.size(), 5);
    // Two saves in one second end in -2 and -3. If the second changes between them, both end in -2
    // under different times. The pattern accepts either.
    QCOMPARE(files.filter(QRegularExpression(QStringLiteral("-\\d{6}-[23]\\.png$"))).size(), 2);
    for (const QString& name : files) {
        QFile f(dir.filePath(name));
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The hyphen before the digit matters: a seeded name such as -010203.png also ends in 3,
        // but has no hyphen right before it.
        if (!name.contains(QRegularExpression(QStringLiteral("-[23]\\.png$")))) QCOMPARE(f.readAll(), QByteArray("old"));
    }
}

void TestOverlay::ctrlSReportsWhyItCannotSave_data() {
    QTest::addColumn<bool>("readOnly");
    QTest::newRow("read-only folder") << true;
    QTest::newRow("folder that cannot be made (a file is in the way)") << false;
}

void TestOverlay::ctrlSReportsWhyItCannotSave() {
    QFETCH(bool, readOnly);
    // Root ignores the missing write permission, so only this row is skipped; the other obstacle
    // stops root too.
    if (readOnly && ::geteuid() == 0) QSKIP("root writes into read-only folders");
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QString folder;
    if (readOnly) {
        folder = dir.filePath(QStringLiteral("ro"));
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    } else {
        // A plain file cannot have children, so the path "file/Obrázky" cannot be created whoever
        // runs the test.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        folder = dir.filePath(QStringLiteral("file/Obrázky"));
    }
    auto w = StillWindow();
    QVERIFY(w);
    w->setPictureFolder(folder);
    QTest::keyClick(w.get(), 'j');
    const TState before = w->state();
    QTest::keyClick(w.get(), Qt::Key_S, Qt::ControlModifier);
    const QString message = Qs(w->state().Info.FInfoText);
    QVERIFY2(message.startsWith(QStringLiteral("Obrázek nelze uložit: ")), qPrintable(message));
    // The prefix is 22 characters long, so at least three characters of reason must follow it.
    QVERIFY(message.size() > 24);
    QCOMPARE(w->state().CentreName, before.CentreName);
    QCOMPARE(w->state().View.ProjScale, before.View.ProjScale);
    QCOMPARE(w->state().DaysPerTick, before.DaysPerTick);
    if (readOnly) {
        QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
        QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
}

// Widgets need the QApplication that this macro creates. The moc output is included below because
// the Q_OBJECT class is defined in a source file.
QTEST_MAIN(TestOverlay)
#include "test_overlay.moc"
