#include "displaycheck.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

#include "catalogue.h"

namespace {

TPlatformStart* starting = nullptr;

// Platforms that come up but show nothing but Vulkan surfaces: a widget window on them is
// accepted with a warning and never seen.
constexpr QLatin1StringView VulkanOnlyPlatforms[] = {QLatin1StringView("vkkhrdisplay")};

std::string Variable(const char* name) { return Printable(qgetenv(name).toStdString()); }

// Qt's messages after the start, escaped as the program's own: a warning that quotes an
// argument (an unknown style, say) must not steer the terminal either.
void PassOn(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    const std::string line = PrintableMessage(qFormatLogMessage(type, context, text).toStdString());
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    if (type == QtFatalMsg) std::abort();
}

}  // namespace

bool HasDisplay(const TCommandLine& c) {
#if defined(Q_OS_LINUX)
    return !c.platform.empty() || !c.display.empty() ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(c);
    return true;
#endif
}

void NoDisplay(const std::string& platform, std::string display, TLanguage l) {
    std::string line;
    if (display.empty()) display = Variable("DISPLAY");
    if (!platform.empty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const std::string name =
            platform.empty() ? Variable("QT_QPA_PLATFORM") : Printable(platform);
        line = Tr(l,
                  "orbitrax: platformu Qt „%1“ nelze spustit: zkontrolujte volbu -platform, "
                  "QT_QPA_PLATFORM a DISPLAY",
                  name);
    } else if (!display.empty()) {
        line = Tr(l,
                  "orbitrax: displej DISPLAY=%1 nelze otevřít: běží tam X server a máte k němu "
                  "přístup?",
                  Printable(display));
    } else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        line = Tr(l,
                  "orbitrax: displej WAYLAND_DISPLAY=%1 nelze otevřít: běží tam kompozitor "
                  "Waylandu a máte k němu přístup?",
                  Variable("WAYLAND_DISPLAY"));
    } else {
        line = Tr(l,
                  "orbitrax: není k dispozici žádný displej: nastavte DISPLAY (X11) nebo "
                  "WAYLAND_DISPLAY, případně spusťte program pod xvfb-run");
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // The platform plugin may be half set up, or still waiting on its display in another
    // thread; nothing of it is worth tearing down.
    std::_Exit(1);
}

TPlatformStart::TPlatformStart(const TCommandLine& c) : c_(c) {
    starting = this;
    qInstallMessageHandler(hold);
    // A display that takes the connection and never answers would keep QApplication waiting
    // for ever, silently.
    watch_ = std::thread([this] {
        std::unique_lock lock(mutex_);
        if (!stop_.wait_for(lock, StartTimeout, [this] { return connected_; })) {
            NoDisplay(c_.platform, c_.display, c_.language);
        }
    });
}

TPlatformStart::~TPlatformStart() {
    stopWatch();
    release();
}

void TPlatformStart::stopWatch() {
    {
        const std::lock_guard lock(mutex_);
        connected_ = true;
    }
    stop_.notify_all();
    if (watch_.joinable()) watch_.join();
}

void TPlatformStart::connected() {
    stopWatch();
    // Some platforms start without any screen and fail only when a window is made.
    if (QGuiApplication::primaryScreen() == nullptr || QGuiApplication::screens().isEmpty()) {
        NoDisplay(c_.platform, c_.display, c_.language);
    }
    for (const QLatin1StringView name : VulkanOnlyPlatforms) {
        if (QGuiApplication::platformName() == name)
            NoDisplay(c_.platform, c_.display, c_.language);
    }
}

void TPlatformStart::shown(const QWidget& window) {
    const QWindow* handle = window.windowHandle();
    if (handle == nullptr || handle->handle() == nullptr)
        NoDisplay(c_.platform, c_.display, c_.language);
    release();
}

void TPlatformStart::release() {
    if (released_) return;
    released_ = true;
    qInstallMessageHandler(PassOn);
    starting = nullptr;
    std::vector<THeldMessage> held;
    {
        const std::lock_guard lock(mutex_);
        held.swap(held_);
    }
    for (const THeldMessage& m : held) PassOn(m.type, QMessageLogContext(), m.text);
}

void TPlatformStart::hold(QtMsgType type, const QMessageLogContext&, const QString& text) {
    TPlatformStart* start = starting;
    if (start == nullptr) return;
    if (type == QtFatalMsg) NoDisplay(start->c_.platform, start->c_.display, start->c_.language);
    const std::lock_guard lock(start->mutex_);
    start->held_.push_back({type, text});
}
