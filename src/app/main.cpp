#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <cstdio>
#include <string>
#include <vector>

#include "clock.h"
#include "closewatch.h"
#include "cmdline.h"
#include "datemode.h"
#include "displaycheck.h"
#include "ephemeris.h"
#include "frmsystem.h"

namespace {

// "orbitrax --poloha": the table for the moment asked (the command line has checked it) or for
// now, in the local zone, with the decimal separator of the user's locale.
int PrintPositions(const std::string& date) {
    const double jdUt =
        date.empty() ? SystemNowJd() : ParseDateArgument(date, LocalUtcOffset).value_or(0.0);
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    std::fputs(PositionTable(jdUt, LocalUtcOffset, separator).c_str(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    TCommandLine c = ParseCommandLine(argc, argv);
    switch (c.action) {
        case TAction::ShowHelp:
            std::fputs(CommandLineHelp().c_str(), stdout);
            return 0;
        case TAction::ShowVersion:
            std::fputs(VersionLine().c_str(), stdout);
            return 0;
        case TAction::PrintPositions:
            return PrintPositions(c.date);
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

    TPlatformStart start(c);
    QApplication app(qtArgc, qtArgv.data());
    start.connected();

    QApplication::setApplicationName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    // The user's choices, where Qt keeps a user's settings (~/.config/Orbitrax/Orbitrax.conf);
    // made first, so it outlives the window.
    QSettings settings(QStringLiteral("Orbitrax"), QStringLiteral("Orbitrax"));
    TfrmSystem frmSystem;
    frmSystem.rememberChoices(&settings, c.defaults);
    // Before the first paint, so the first frame already shows the real positions.
    if (!c.date.empty()) frmSystem.presenter().StartDate(c.date, TClock::now());
    TWindowDestroyed windowDestroyed(frmSystem);
    app.installNativeEventFilter(&windowDestroyed);
    frmSystem.show();
    start.shown(frmSystem);
    return QApplication::exec();
}
