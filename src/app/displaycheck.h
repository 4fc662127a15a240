#pragma once

#include <QString>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "cmdline.h"

class QWidget;

// Whether there is any display to try at all; without one Qt would abort.
bool HasDisplay(const TCommandLine& c);

// Says in one line on stderr which display or platform could not be used, and ends the
// program with status 1.
[[noreturn]] void NoDisplay(const std::string& platform, std::string display, TLanguage language);

// The start of Qt's platform, from before QApplication until the window is up. What Qt says
// meanwhile is held back: a platform that fails says so in several lines and then aborts, or
// waits for ever on a display that never answers, and all of that becomes the one line of
// NoDisplay. Once the window is shown, what was held back is passed on, and so is everything Qt
// says later, escaped as the program's own lines are (PrintableMessage).
//
//   TPlatformStart start(c);   holds Qt's messages; the watch starts
//   QApplication app(...);     a fatal message, or no answer within StartTimeout: NoDisplay
//   start.connected();         the watch ends; no screen: NoDisplay
//   window.show();             a fatal message: NoDisplay
//   start.shown(window);       no window: NoDisplay; the held messages go out
class TPlatformStart {
public:
    static constexpr std::chrono::seconds StartTimeout{5};

    explicit TPlatformStart(const TCommandLine& c);
    ~TPlatformStart();
    TPlatformStart(const TPlatformStart&) = delete;
    TPlatformStart& operator=(const TPlatformStart&) = delete;

    void connected();
    void shown(const QWidget& window);

private:
    static void hold(QtMsgType type, const QMessageLogContext&, const QString& text);
    void stopWatch();
    void release();

    struct THeldMessage {
        QtMsgType type;
        QString text;
    };
    const TCommandLine& c_;
    std::mutex mutex_;
    std::condition_variable stop_;
    bool connected_ = false;
    bool released_ = false;
    std::vector<THeldMessage> held_;
    std::thread watch_;
};
