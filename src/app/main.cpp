#include <QAbstractNativeEventFilter>
#include <QApplication>
#include <QByteArray>
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "frmsystem.h"
#include "keyboard.h"

#if __has_include(<xcb/xcb.h>)
#include <xcb/xcb.h>
#define ORBITRAX_XCB 1
#endif

namespace {

constexpr char Version[] = "1.0.0.0";

constexpr char HelpHeader[] =
    "Orbitrax – animovaný schematický model sluneční soustavy: Slunce, devět planet\n"
    "a patnáct měsíců na skloněných kruhových drahách.\n"
    "\n"
    "Spuštění: orbitrax [volby]\n"
    "\n"
    "Klávesy a myš v okně:\n";

constexpr char HelpOptions[] =
    "\n"
    "Volby:\n"
    "  -h, --help        tato nápověda\n"
    "  --version         verze programu\n"
    "  -platform název   platforma Qt (např. xcb, wayland, offscreen)\n"
    "  -display displej  displej X11 (např. :1)\n"
    "Další standardní volby Qt (-style, -geometry, -reverse …) platí jako v každém programu Qt.\n";

// Qt's own options that QApplication takes out of the command line: those followed by a value,
// and those without one. Qt reads them with one dash or two.
constexpr std::string_view QtValueOptions[] = {
    "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry",
    "geometry", "qwindowicon", "icon", "qwindowtitle", "title", "session", "display",
    "name", "style", "stylesheet", "qmljsdebugger", "dialogs"};
constexpr std::string_view QtFlagOptions[] = {"reverse", "widgetcount", "nograb", "dograb"};

template <size_t N>
bool IsOneOf(std::string_view name, const std::string_view (&names)[N]) {
    for (std::string_view n : names) {
        if (n == name) return true;
    }
    return false;
}

enum class TAction { Run, ShowHelp, ShowVersion, Error };

struct TCommandLine {
    TAction action = TAction::Run;
    std::string error;               // for TAction::Error: the one line to print
    std::vector<std::string> qtArgs;  // the program's name and Qt's options, in Qt's own form
    std::string platform;            // the values of -platform and -display, if given
    std::string display;
};

// Reads the command line without any Qt object, so the help, the version and the errors need
// no display. Qt's options are passed on as "-name value", the form every Qt version reads.
TCommandLine ParseCommandLine(int argc, char** argv) {
    TCommandLine c;
    c.qtArgs.emplace_back(argc > 0 ? argv[0] : "orbitrax");
    auto fail = [&](std::string text) {
        if (c.action == TAction::Run) {
            c.action = TAction::Error;
            c.error = "orbitrax: " + text + " (viz orbitrax --help)";
        }
    };
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        if (arg == "-h" || arg == "--help" || arg == "--help-all") {
            if (c.action != TAction::Error) c.action = TAction::ShowHelp;
            continue;
        }
        if (arg == "--version") {
            if (c.action == TAction::Run) c.action = TAction::ShowVersion;
            continue;
        }
        if (arg.size() < 2 || arg[0] != '-') {
            fail("neočekávaný argument „" + std::string(arg) + "“");
            continue;
        }
        std::string_view name = arg.substr(arg[1] == '-' ? 2 : 1);
        std::string_view value;
        bool hasValue = false;
        if (const size_t eq = name.find('='); eq != std::string_view::npos) {
            value = name.substr(eq + 1);
            name = name.substr(0, eq);
            hasValue = true;
        }
        if (IsOneOf(name, QtFlagOptions) && !hasValue) {
            c.qtArgs.push_back("-" + std::string(name));
            continue;
        }
        if (!IsOneOf(name, QtValueOptions)) {
            fail("neznámá volba „" + std::string(arg) + "“");
            continue;
        }
        if (!hasValue) {
            if (i + 1 >= argc) {
                fail("volbě „" + std::string(arg) + "“ chybí hodnota");
                continue;
            }
            value = argv[++i];
        }
        if (name == "qmljsdebugger") {
            c.qtArgs.push_back("-qmljsdebugger=" + std::string(value));  // Qt reads only this form
            continue;
        }
        if (name == "platform") c.platform = std::string(value);
        if (name == "display") c.display = std::string(value);
        c.qtArgs.push_back("-" + std::string(name));
        c.qtArgs.emplace_back(value);
    }
    return c;
}

void PrintHelp() {
    std::string keys(HelpText);
    for (char& ch : keys) {
        if (ch == InfoLineBreak) ch = '\n';
    }
    std::fputs(HelpHeader, stdout);
    std::fputs(keys.c_str(), stdout);
    std::fputs("\n", stdout);
    std::fputs(HelpOptions, stdout);
}

[[noreturn]] void NoDisplay(const std::string& platform, std::string display) {
    std::string line;
    if (display.empty()) display = qgetenv("DISPLAY").toStdString();
    if (!platform.empty() || !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        const std::string name =
            platform.empty() ? qgetenv("QT_QPA_PLATFORM").toStdString() : platform;
        line = "orbitrax: platformu Qt „" + name +
               "“ nelze spustit: zkontrolujte volbu -platform, QT_QPA_PLATFORM a DISPLAY";
    } else if (!display.empty()) {
        line = "orbitrax: displej DISPLAY=" + display +
               " nelze otevřít: běží tam X server a máte k němu přístup?";
    } else {
        line = "orbitrax: není k dispozici žádný displej: nastavte DISPLAY (X11) nebo "
               "WAYLAND_DISPLAY, případně spusťte program pod xvfb-run";
    }
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
    // The platform plugin may be half set up; nothing of it is worth tearing down.
    std::_Exit(1);
}

// What Qt says while it sets up its platform is held back: a platform that fails says so in
// several lines and then aborts, and all of that becomes the one line of NoDisplay. When the
// platform comes up, what was held back is passed on as usual.
struct THeldMessage {
    QtMsgType type;
    QString text;
};
std::vector<THeldMessage>* heldMessages = nullptr;
const TCommandLine* starting = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtFatalMsg && starting) NoDisplay(starting->platform, starting->display);
    if (heldMessages) heldMessages->push_back({type, text});
}

#ifdef ORBITRAX_XCB
// Another program may destroy the window outright (xdotool windowclose). Qt then sees no
// close request and would run on with no window; the program ends as if it had been closed.
class TWindowDestroyed : public QAbstractNativeEventFilter {
public:
    explicit TWindowDestroyed(const QWidget& window) : window_(window) {}

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override {
        if (eventType != "xcb_generic_event_t") return false;
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7F) != XCB_DESTROY_NOTIFY) return false;
        const auto* destroyed = static_cast<const xcb_destroy_notify_event_t*>(message);
        if (window_.internalWinId() != 0 && destroyed->window == window_.internalWinId()) {
            QCoreApplication::exit(0);
        }
        return false;
    }

private:
    const QWidget& window_;
};
#endif

// Without any display Qt would abort; say so at once.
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

}  // namespace

int main(int argc, char** argv) {
    TCommandLine c = ParseCommandLine(argc, argv);
    switch (c.action) {
        case TAction::ShowHelp:
            PrintHelp();
            return 0;
        case TAction::ShowVersion:
            std::printf("Orbitrax %s\n", Version);
            return 0;
        case TAction::Error:
            std::fprintf(stderr, "%s\n", c.error.c_str());
            return 2;
        case TAction::Run:
            break;
    }
    if (!HasDisplay(c)) NoDisplay(c.platform, c.display);

    // QApplication keeps argc and argv for the whole run.
    std::vector<char*> qtArgv;
    for (std::string& a : c.qtArgs) qtArgv.push_back(a.data());
    qtArgv.push_back(nullptr);
    int qtArgc = static_cast<int>(c.qtArgs.size());

    std::vector<THeldMessage> held;
    heldMessages = &held;
    starting = &c;
    const QtMessageHandler previous = qInstallMessageHandler(HoldMessage);
    QApplication app(qtArgc, qtArgv.data());
    qInstallMessageHandler(previous);
    heldMessages = nullptr;
    starting = nullptr;
    for (const THeldMessage& m : held) qt_message_output(m.type, QMessageLogContext(), m.text);

    QApplication::setApplicationName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    TfrmSystem frmSystem;
#ifdef ORBITRAX_XCB
    TWindowDestroyed windowDestroyed(frmSystem);
    app.installNativeEventFilter(&windowDestroyed);
#endif
    frmSystem.show();
    return QApplication::exec();
}
