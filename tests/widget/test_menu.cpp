// The window's menu of commands, its text size and what it tells a screen reader: the real
// form offscreen, driven by Qt's mouse and key events.

#include <QMenu>
#include <QMouseEvent>
#include <QtTest>
#include <memory>
#include <string>
#include <vector>

#include "commands.h"
#include "frmsystem.h"
#include "info.h"
#include "input.h"
#include "keyboard.h"
#include "status.h"

namespace {

// Both forms in itemActsAsItsKey are built from this one seed, so a difference between them can
// come only from the route a command took.
constexpr uint32_t Seed = 20260101;

struct TForm {
    TfrmSystem form{Seed, nullptr};
    // Stopping the timer here, before any event is processed, means that no tick comes ahead of
    // the test's own first step.
    TForm() {
        form.tmCas->stop();
        form.resize(800, 600);
    }
    TPresenter& presenter() { return form.presenter(); }
    const TState& state() { return form.state(); }
    // The menu the form has open, if any.
    QMenu* openMenu() {
        // Only menus whose parent is the form itself are looked at, so a submenu parented to its
        // menu is not mistaken for the open one. Hidden menus are passed over too, which is why a
        // menu that was closed but still exists does not count.
        for (QMenu* m : form.findChildren<QMenu*>(Qt::FindDirectChildrenOnly)) {
            if (m->isVisible()) return m;
        }
        return nullptr;
    }
};

// As Qt reports them, `button` is the one that changed and `held` is the set still down after the
// event. A right press therefore passes the right button twice, a move passes no button but the
// right one held, and a release passes the right button with none held.
void Mouse(QWidget* w, QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held,
           QPoint at) {
    QMouseEvent event(type, at, w->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers at once, so the handlers have run by the time this returns and the caller
    // can check the state without waiting.
    QCoreApplication::sendEvent(w, &event);
}

// Every action of a menu and its submenus, in order.
void Collect(const QMenu* menu, std::vector<QAction*>& out) {
    for (QAction* a : menu->actions()) {
        // An action that opens a submenu is replaced by the submenu's own actions, and separators
        // are dropped. What remains can be matched index by index with the flat table from
        // Commands().
        if (a->menu() != nullptr) {
            Collect(a->menu(), out);
        } else if (!a->isSeparator()) {
            out.push_back(a);
        }
    }
}

QString Q(std::string_view s) {
    // The length is passed along because a string_view need not end in a null character.
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

// The union of the boxes of the text entries of the frame shown in this colour.
QRect TextBox(const TPresenter& p, TColor colour) {
    // Starts as a null rectangle, which leaves the first box united with it unchanged. It is also
    // the result when no frame has been shown or no text has this colour, so callers check
    // isEmpty() before they compare sizes.
    QRect box;
    const TDisplayList* list = p.Shown();
    if (list == nullptr) return box;
    for (const TDrawEntry& e : list->Entries) {
        if (e.Kind != TDrawKind::Text || e.Font != colour || e.Box.Empty()) continue;
        // Right and Bottom are taken as exclusive: Left 10 and Right 50 give a width of 40.
        box |= QRect(e.Box.Left, e.Box.Top, e.Box.Right - e.Box.Left, e.Box.Bottom - e.Box.Top);
    }
    return box;
}

}  // namespace

class TestMenu : public QObject {
    Q_OBJECT

private slots:
    void rightClickOpensTheTable();
    void rightDragPansAndOpensNothing();
    // Qt Test runs a slot ending in _data first, then calls the slot of the same name once for
    // each row it added.
    void menuKeyAndShiftF10OpenIt_data();
    void menuKeyAndShiftF10OpenIt();
    void itemActsAsItsKey_data();
    void itemActsAsItsKey();
    void textSizeScalesTheMessageAndTheStatusLine();
    void accessibleDescriptionCarriesMessageAndStatus();
};

void TestMenu::rightClickOpensTheTable() {
    TForm f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QTest::keyClick(&f.form, 'j');  // Jupiter's moons are named in the facts
    const QPoint at(200, 150);
    Mouse(f.form.pbPlocha, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, at);
    Mouse(f.form.pbPlocha, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, at);
    // The lookup directly after the release works only if the form opens its menu without blocking
    // until it is closed.
    QMenu* menu = f.openMenu();
    QVERIFY(menu != nullptr);

    std::vector<QAction*> actions;
    Collect(menu, actions);
    const auto table = Commands();
    // This has to come before the loop, which indexes the actions by the table's positions; on a
    // mismatch QCOMPARE leaves the test.
    QCOMPARE(actions.size(), table.size());
    for (size_t i = 0; i < table.size(); ++i) {
        const TCommand& c = table[i];
        QCOMPARE(actions[i]->data().toString(), Q(c.Id));
        // QMenu shows what follows the tab in the shortcut column, so the key's name is only
        // displayed there.
        QCOMPARE(actions[i]->text(), Q(CommandLabel(f.state(), c)) + '\t' + Q(c.KeyName));
        QCOMPARE(actions[i]->isEnabled(), CommandEnabled(f.state(), c));
    }
    // The bodies and the facts are submenus, named as the groups.
    QCOMPARE(menu->actions().at(0)->text(), QStringLiteral("Do středu"));
    QCOMPARE(menu->actions().at(1)->text(), QStringLiteral("Údaje"));
    QVERIFY(menu->actions().at(1)->menu()->actions().at(1)->text().startsWith("1 – Io\t"));
}

void TestMenu::rightDragPansAndOpensNothing() {
    TForm f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QTest::keyClick(&f.form, 'x');  // a free centre: the right drag pans
    const int64_t x0 = f.state().View.OriginX;
    const int64_t y0 = f.state().View.OriginY;
    QWidget* box = f.form.pbPlocha;
    Mouse(box, QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {200, 150});
    Mouse(box, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {230, 170});
    // The pointer comes back to one pixel from the press after having been 30 px away. Press and
    // release alone would look like a click, so this checks that the way between them counts.
    Mouse(box, QEvent::MouseMove, Qt::NoButton, Qt::RightButton, {201, 151});
    Mouse(box, QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, {201, 151});
    QVERIFY(f.openMenu() == nullptr);
    // The origin follows the pointer's net movement: from (200, 150) to (201, 151) is one pixel
    // each way, and the detour to (230, 170) leaves nothing behind.
    QCOMPARE(f.state().View.OriginX, x0 + 1);
    QCOMPARE(f.state().View.OriginY, y0 + 1);
}

void TestMenu::menuKeyAndShiftF10OpenIt_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<bool>("opens");
    QTest::newRow("menu key") << int(Qt::Key_Menu) << int(Qt::NoModifier) << true;
    QTest::newRow("Shift+F10") << int(Qt::Key_F10) << int(Qt::ShiftModifier) << true;
    // The row that must open nothing: it shows that Shift is needed with F10.
    QTest::newRow("F10") << int(Qt::Key_F10) << int(Qt::NoModifier) << false;
}

void TestMenu::menuKeyAndShiftF10OpenIt() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(bool, opens);
    TForm f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QTest::keyClick(&f.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(f.openMenu() != nullptr, opens);
}

void TestMenu::itemActsAsItsKey_data() {
    QTest::addColumn<QString>("id");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::newRow("a body") << "centre-j" << int(Qt::Key_J) << int(Qt::NoModifier);
    // This row relies on the 'z' typed into both forms beforehand: the numbered facts belong to
    // the body in the centre, here the Earth.
    QTest::newRow("a moon's facts") << "facts-1" << int(Qt::Key_1) << int(Qt::NoModifier);
    QTest::newRow("faster") << "faster" << int(Qt::Key_Home) << int(Qt::NoModifier);
    QTest::newRow("labels") << "labels" << int(Qt::Key_L) << int(Qt::NoModifier);
    QTest::newRow("orbits") << "orbits" << int(Qt::Key_Space) << int(Qt::NoModifier);
    QTest::newRow("zoom in") << "zoom-in" << int(Qt::Key_Plus) << int(Qt::NoModifier);
    QTest::newRow("text larger") << "text-larger" << int(Qt::Key_Plus) << int(Qt::ControlModifier);
    QTest::newRow("about") << "about" << int(Qt::Key_F1) << int(Qt::NoModifier);
}

void TestMenu::itemActsAsItsKey() {
    QFETCH(QString, id);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    TForm byMenu;
    TForm byKey;
    for (TForm* f : {&byMenu, &byKey}) QTest::keyClick(&f->form, 'z');
    // The menu key goes straight to the presenter, as this form is never shown.
    byMenu.presenter().Key({VK_APPS, 0, 0}, TClock::now());
    QMenu* menu = byMenu.openMenu();
    QVERIFY(menu != nullptr);
    std::vector<QAction*> actions;
    Collect(menu, actions);
    QAction* item = nullptr;
    for (QAction* a : actions) {
        if (a->data().toString() == id) item = a;
    }
    QVERIFY(item != nullptr);
    // Read after the menu is open and just before the trigger, so that only the item's own effect
    // can satisfy the check below.
    const uint64_t serial = byMenu.state().Info.FInfoSerial;
    const bool orbits = byMenu.state().ShowOrbits;
    item->trigger();
    // The item did something (only the orbits change without a message).
    QVERIFY(byMenu.state().Info.FInfoSerial != serial || byMenu.state().ShowOrbits != orbits);
    QTest::keyClick(&byKey.form, Qt::Key(key), Qt::KeyboardModifiers(modifiers));

    const TState& a = byMenu.state();
    const TState& b = byKey.state();
    QCOMPARE(Q(a.Info.FInfoText), Q(b.Info.FInfoText));
    // Equal serials show that both routes posted the same number of messages, and so that opening
    // the menu posted none.
    QCOMPARE(a.Info.FInfoSerial, b.Info.FInfoSerial);
    QCOMPARE(a.CentreName, b.CentreName);
    QCOMPARE(a.DaysPerTick, b.DaysPerTick);
    QCOMPARE(a.ShowLabels, b.ShowLabels);
    QCOMPARE(a.ShowOrbits, b.ShowOrbits);
    QCOMPARE(a.TextSize, b.TextSize);
    QCOMPARE(a.View.ProjScale, b.View.ProjScale);
}

// Twice the size makes the message's box about twice as wide and high, moves the status line
// up, and Ctrl+0 brings both back exactly.
void TestMenu::textSizeScalesTheMessageAndTheStatusLine() {
    TForm f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    // The first paint posts the about text and maximises the window, so measuring before it is
    // over could mix two layouts.
    QVERIFY(QTest::qWaitFor([&] { return !f.state().FFirstPaint; }));
    auto message = [&] {
        QTest::keyClick(&f.form, 'z');  // the same message every time
        // Measured right after the key with no wait, so the frame shown must already contain the
        // message.
        return TextBox(f.presenter(), clWhite);
    };
    const QRect normal = message();
    const QRect status = TextBox(f.presenter(), clStatus);
    QVERIFY(!normal.isEmpty());
    QVERIFY(!status.isEmpty());

    QTest::keyClick(&f.form, Qt::Key_Plus, Qt::ControlModifier);
    QTest::keyClick(&f.form, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(f.state().TextSize, 2);  // 2x
    const QRect twice = message();
    // Text widths need not scale exactly, hence the margin: a message 200 px wide must come out
    // between 340 and 460 px.
    QVERIFY2(twice.width() > normal.width() * 17 / 10 && twice.width() < normal.width() * 23 / 10,
             qPrintable(QStringLiteral("%1 -> %2").arg(normal.width()).arg(twice.width())));
    QVERIFY(twice.height() > normal.height() * 17 / 10);
    const QRect statusTwice = TextBox(f.presenter(), clStatus);
    // Screen coordinates grow downwards, so a smaller top means the line starts higher up.
    QVERIFY(statusTwice.top() < status.top());
    QVERIFY(statusTwice.height() > status.height() * 17 / 10);

    QTest::keyClick(&f.form, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(f.state().TextSize, 0);
    QCOMPARE(message(), normal);
    QCOMPARE(TextBox(f.presenter(), clStatus), status);
}

void TestMenu::accessibleDescriptionCarriesMessageAndStatus() {
    TForm f;
    f.form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f.form));
    QTest::keyClick(&f.form, 'z');
    // The description may be brought up to date after the key event returns, so it is polled
    // instead of read once.
    QVERIFY(QTest::qWaitFor([&] {
        return f.form.accessibleDescription().startsWith(QStringLiteral("Země do středu\n"));
    }));
    QVERIFY(f.form.accessibleDescription().contains(QStringLiteral("Země ve středu")));
    QVERIFY(f.form.accessibleDescription().contains(QStringLiteral("pravý klik – nabídka")));
    // The facts come line by line, then the status line.
    QTest::keyClick(&f.form, '0');
    const QString facts = Q(f.state().Info.FInfoText).replace(QChar(InfoLineBreak), '\n');
    // Makes sure the facts really have several lines; with a single line the check below would say
    // nothing about the replaced breaks.
    QVERIFY(facts.count('\n') >= 5);
    QVERIFY(
        QTest::qWaitFor([&] { return f.form.accessibleDescription().startsWith(facts + '\n'); }));
    // Hidden status line, nothing but the message.
    QTest::keyClick(&f.form, 'i');
    // The comparison is for equality, so with the status line hidden not even the newline that
    // used to separate the two parts may remain.
    QVERIFY(QTest::qWaitFor(
        [&] { return f.form.accessibleDescription() == QStringLiteral("Stavový řádek vypnut"); }));
}

QTEST_MAIN(TestMenu)
#include "test_menu.moc"
