#include <QApplication>
#include <QLocale>
#include <QSettings>
#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "busprobe.h"
#include "clock.h"
#include "closewatch.h"
#include "cmdline.h"
#include "datemode.h"
#include "displaycheck.h"
#include "ephemeris.h"
#include "frmsystem.h"
#include "places.h"
#include "sky.h"

namespace {

// Writes `text` on standard output; a write that fails (a full disk, a closed pipe) is said in
// one line on stderr and ends the program with WriteErrorStatus rather than `status`.
int Output(const std::string& text, int status, TLanguage language) {
    int error = 0;
    if (std::fputs(text.c_str(), stdout) < 0) error = errno;
    if (std::fflush(stdout) != 0 && error == 0) error = errno;
    if (error == 0 && std::ferror(stdout) == 0) return status;
    std::fprintf(stderr, "%s\n", WriteErrorLine(error != 0 ? error : EIO, language).c_str());
    return WriteErrorStatus;
}

// "orbitrax --poloha": the table for the moment asked (the command line has checked it) or for
// now, in the local zone, with the decimal separator of the user's locale.
int PrintPositions(const std::string& date, TLanguage language) {
    const double jdUt =
        date.empty() ? SystemNowJd() : ParseDateArgument(date, LocalUtcOffset).value_or(0.0);
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    return Output(PositionTable(jdUt, LocalUtcOffset, separator, language), 0, language);
}

// "orbitrax --obloha": the sky from the place given (checked by the command line) or Praha,
// at the moment asked or now, in the local zone, with the locale's decimal separator.
int PrintSky(const std::string& date, const std::string& placeText, TLanguage language) {
    const std::string separator = QLocale::system().decimalPoint().toStdString();
    return Output(SkyTableFor(date, placeText, SystemNowJd(), LocalUtcOffset, separator, language).Text, 0,
                  language);
}

}  // namespace

int main(int argc, char** argv) {
    const TLanguage locale = LocaleLanguage();
    TCommandLine c = ParseCommandLine(argc, argv, locale);
    switch (c.action) {
        case TAction::ShowHelp:
            return Output(CommandLineHelp(c.language), 0, c.language);
        case TAction::ShowVersion:
            return Output(VersionLine(), 0, c.language);
        case TAction::PrintPositions:
            return PrintPositions(c.date, c.language);
        case TAction::PrintSky:
            return PrintSky(c.date, c.place, c.language);
        case TAction::Error:
            std::fprintf(stderr, "%s\n", c.error.c_str());
            return 2;
        case TAction::Run:
            break;
    }
    if (!HasDisplay(c)) NoDisplay(c.platform, c.display, c.language);
    AvoidSilentSessionBus(c.language);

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
    // --jazyk wins over the language chosen in the menu, for this run.
    if (c.askedLanguage) frmSystem.presenter().SetLanguages(locale, c.askedLanguage, TClock::now());
    // --misto wins over the remembered place and is remembered in its stead.
    if (!c.place.empty()) frmSystem.presenter().StartPlace(c.place, TClock::now());
    // Before the first paint, so the first frame already shows the real positions.
    if (!c.date.empty()) frmSystem.presenter().StartDate(c.date, TClock::now());
    TWindowDestroyed windowDestroyed(frmSystem);
    app.installNativeEventFilter(&windowDestroyed);
    frmSystem.show();
    start.shown(frmSystem);
    return QApplication::exec();
}
