#pragma once

// The window fuzzer's keyboard, mouse and menu, as Qt delivers them to the window: the keys the
// program knows and the text each types, what dates and places are typed with, and the entries
// of an open menu.

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <iterator>
#include <vector>

// Every key the program knows, and a few it does not.
inline constexpr int Keys[] = {
    Qt::Key_Escape,   Qt::Key_Space,  Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
    Qt::Key_End,      Qt::Key_Insert, Qt::Key_Delete, Qt::Key_F1,       Qt::Key_F11,
    Qt::Key_C,        Qt::Key_S,      Qt::Key_A,      Qt::Key_E,        Qt::Key_H,
    Qt::Key_J,        Qt::Key_L,      Qt::Key_M,      Qt::Key_N,        Qt::Key_P,
    Qt::Key_U,        Qt::Key_V,      Qt::Key_X,      Qt::Key_Z,        Qt::Key_F,
    Qt::Key_I,        Qt::Key_T,      Qt::Key_D,      Qt::Key_0,        Qt::Key_1,
    Qt::Key_2,        Qt::Key_3,      Qt::Key_4,      Qt::Key_5,        Qt::Key_6,
    Qt::Key_7,        Qt::Key_8,      Qt::Key_9,      Qt::Key_Plus,     Qt::Key_Minus,
    Qt::Key_Period,   Qt::Key_Colon,  Qt::Key_Return, Qt::Key_Enter,    Qt::Key_Backspace,
    Qt::Key_Question, Qt::Key_Tab,    Qt::Key_F2,     Qt::Key_unknown,  Qt::Key_O,
    Qt::Key_G,        Qt::Key_R,      Qt::Key_Comma,  Qt::Key_Less,     Qt::Key_Greater,
    Qt::Key_BracketLeft, Qt::Key_BracketRight, Qt::Key_BraceLeft, Qt::Key_BraceRight,
    Qt::Key_Menu,
};

// The text a key types: letters, digits and the keys with a character of their own type
// that; the byte's own character otherwise.
inline QString TextOf(int key, uint8_t byte) {
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return QString(QChar(key - Qt::Key_A + 'a'));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return QString(QChar(key));
    switch (key) {
        case Qt::Key_Space:
            return QStringLiteral(" ");
        case Qt::Key_Escape:
            return QString(QChar(27));
        case Qt::Key_Plus:
            return QStringLiteral("+");
        case Qt::Key_Minus:
            return QStringLiteral("-");
        case Qt::Key_Period:
            return QStringLiteral(".");
        case Qt::Key_Colon:
            return QStringLiteral(":");
        case Qt::Key_Question:
            return QStringLiteral("?");
        case Qt::Key_Comma:
            return QStringLiteral(",");
        case Qt::Key_Less:
            return QStringLiteral("<");
        case Qt::Key_Greater:
            return QStringLiteral(">");
        case Qt::Key_BracketLeft:
            return QStringLiteral("[");
        case Qt::Key_BracketRight:
            return QStringLiteral("]");
        case Qt::Key_BraceLeft:
            return QStringLiteral("{");
        case Qt::Key_BraceRight:
            return QStringLiteral("}");
        case Qt::Key_Menu:
            return QString();
        case Qt::Key_Return:
        case Qt::Key_Enter:
            return QStringLiteral("\r");
        case Qt::Key_Backspace:
            return QString(QChar(8));
        default:
            return QString(QChar(byte));
    }
}

// What a date is typed with, and the keys that type it.
inline constexpr char DateCharacters[] = "0123456789. :-T";

// What a place is typed with: coordinates, and letters of towns' names with and without their
// diacritics; the letters outside ASCII come with no key of their own.
inline const QString PlaceCharacters = QStringLiteral("0123456789.,- BrnoPhaPlzeňČšěýí");

inline int DateKey(char c);

inline int PlaceKey(QChar c) {
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z')) return Qt::Key_A + (c.unicode() - 'a');
    if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) return Qt::Key_A + (c.unicode() - 'A');
    if (c == QLatin1Char(',')) return Qt::Key_Comma;
    if (c.unicode() < 0x80) return DateKey(static_cast<char>(c.unicode()));
    return Qt::Key_unknown;
}

inline int DateKey(char c) {
    switch (c) {
        case '.':
            return Qt::Key_Period;
        case ' ':
            return Qt::Key_Space;
        case ':':
            return Qt::Key_Colon;
        case '-':
            return Qt::Key_Minus;
        case 'T':
            return Qt::Key_T;
        default:
            return Qt::Key_0 + (c - '0');
    }
}

inline void SendKey(QWidget& w, int key, Qt::KeyboardModifiers m, const QString& text) {
    QKeyEvent press(QEvent::KeyPress, key, m, text);
    QCoreApplication::sendEvent(&w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, m, text);
    QCoreApplication::sendEvent(&w, &release);
}

inline Qt::MouseButton ButtonOf(uint8_t b) {
    switch (b % 4) {
        case 0:
            return Qt::LeftButton;
        case 1:
            return Qt::RightButton;
        case 2:
            return Qt::MiddleButton;
        default:
            return Qt::BackButton;
    }
}

// Ends an entry: 0 Enter, 1 Backspace and Enter, 2 Esc.
inline void EndEntry(QWidget& w, uint8_t how) {
    switch (how % 3) {
        case 1:
            SendKey(w, Qt::Key_Backspace, Qt::NoModifier, QString(QChar(8)));
            [[fallthrough]];
        case 0:
            SendKey(w, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            break;
        default:
            SendKey(w, Qt::Key_Escape, Qt::NoModifier, QString(QChar(27)));
            break;
    }
}

// The entries a menu offers, its submenus' included.
inline void AddEntries(const QMenu& menu, std::vector<QAction*>& out) {
    for (QAction* a : menu.actions()) {
        if (a->menu() != nullptr) {
            AddEntries(*a->menu(), out);
        } else if (!a->isSeparator()) {
            out.push_back(a);
        }
    }
}

