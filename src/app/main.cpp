#include <QApplication>
#include <cstdio>
#include <string>
#include <vector>

#include "closewatch.h"
#include "cmdline.h"
#include "displaycheck.h"
#include "frmsystem.h"

int main(int argc, char** argv) {
    TCommandLine c = ParseCommandLine(argc, argv);
    switch (c.action) {
        case TAction::ShowHelp:
            std::fputs(CommandLineHelp().c_str(), stdout);
            return 0;
        case TAction::ShowVersion:
            std::fputs(VersionLine().c_str(), stdout);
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

    TPlatformStart start(c);
    QApplication app(qtArgc, qtArgv.data());
    start.connected();

    QApplication::setApplicationName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationDisplayName(QStringLiteral("Orbitrax"));
    QApplication::setApplicationVersion(QString::fromLatin1(Version));
    TfrmSystem frmSystem;
    TWindowDestroyed windowDestroyed(frmSystem);
    app.installNativeEventFilter(&windowDestroyed);
    frmSystem.show();
    start.shown(frmSystem);
    return QApplication::exec();
}
