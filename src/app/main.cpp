#include <QApplication>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <cstdio>

#include "frmsystem.h"

namespace {

constexpr char Version[] = "1.0.0.0";

const char* const Description =
    "Orbitrax – animovaný schematický model sluneční soustavy: Slunce, devět planet\n"
    "a patnáct měsíců na skloněných kruhových drahách.\n"
    "\n"
    "Klávesy:\n"
    "  Esc           výchozí pohled\n"
    "  s e v z m j a u n p   Slunce nebo planeta do středu\n"
    "  x             libovolný střed\n"
    "  0             údaje o tělese ve středu\n"
    "  1–9           údaje o jeho měsících\n"
    "  Home / End    rychlost pohybu +0,1 / −0,1 dne za snímek\n"
    "  Insert / Delete   rychlost pohybu +2 / −2 dny za snímek\n"
    "  Page Up / Page Down   interval vykreslování −5 / +5 ms\n"
    "  Mezerník      dráhy zapnout a vypnout\n"
    "  l             popisky těles\n"
    "  h, ?          nápověda v okně\n"
    "  F1            o programu\n"
    "  F11           celá obrazovka\n"
    "  Ctrl+C        zkopírovat zprávu\n"
    "\n"
    "Myš:\n"
    "  levé tažení   otáčení a délka průmětu\n"
    "  pravé tažení  posun (jen bez tělesa ve středu)\n"
    "  prostřední tažení, kolečko   měřítko\n"
    "  dvojklik      pozastavit a spustit pohyb";

// Parses the command line before any window exists, so --help and --version work without a
// display. Returns -1 to go on, or the exit status.
int ParseCommandLine(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orbitrax"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(Version));
    QCommandLineParser parser;
    parser.setApplicationDescription(QString::fromUtf8(Description));
    const QCommandLineOption help = parser.addHelpOption();
    const QCommandLineOption version = parser.addVersionOption();
    // Qt's own options, which QApplication takes over.
    parser.addOption({QStringLiteral("platform"), QStringLiteral("Platforma Qt."),
                      QStringLiteral("název")});
    parser.addOption({QStringLiteral("display"), QStringLiteral("Displej X11."),
                      QStringLiteral("displej")});
    if (!parser.parse(QCoreApplication::arguments())) {
        std::fprintf(stderr, "orbitrax: %s (zkuste --help)\n", qPrintable(parser.errorText()));
        return 2;
    }
    if (parser.isSet(help)) {
        std::fputs(qPrintable(parser.helpText()), stdout);
        return 0;
    }
    if (parser.isSet(version)) {
        std::printf("Orbitrax %s\n", Version);
        return 0;
    }
    if (!parser.positionalArguments().isEmpty()) {
        std::fprintf(stderr, "orbitrax: neočekávaný argument '%s' (zkuste --help)\n",
                     qPrintable(parser.positionalArguments().first()));
        return 2;
    }
    return -1;
}

// Qt aborts when it finds no display; say what is missing instead.
bool HasDisplay(int argc, char** argv) {
#if defined(Q_OS_LINUX)
    for (int i = 1; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "-platform" || arg == "--platform" || arg.startsWith("--platform=")) return true;
    }
    return !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") ||
           !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
#else
    Q_UNUSED(argc);
    Q_UNUSED(argv);
    return true;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    // Without arguments there is nothing to parse, and start-up is spared a second Qt object.
    if (argc > 1) {
        if (const int status = ParseCommandLine(argc, argv); status >= 0) return status;
    }
    if (!HasDisplay(argc, argv)) {
        std::fputs("orbitrax: no display found: set DISPLAY (X11) or WAYLAND_DISPLAY, "
                   "or run it under xvfb-run\n",
                   stderr);
        return 1;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    TfrmSystem frmSystem;
    frmSystem.show();
    return QApplication::exec();
}
