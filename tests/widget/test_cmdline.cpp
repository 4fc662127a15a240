// The command line as the program reads it, before any Qt object exists.
#include <QTemporaryFile>
#include <QtTest>
#include <string>
#include <vector>

#include "cmdline.h"

namespace {

TCommandLine Parse(const QStringList& args) {
    std::vector<std::string> strings{"orbitrax"};
    for (const QString& a : args) strings.push_back(a.toStdString());
    std::vector<const char*> argv;
    for (const std::string& s : strings) argv.push_back(s.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

QString Joined(const std::vector<std::string>& args) {
    QStringList out;
    for (const std::string& a : args) out << QString::fromStdString(a);
    return out.join(' ');
}

}  // namespace

Q_DECLARE_METATYPE(TAction)

class TestCmdLine : public QObject {
    Q_OBJECT
private slots:
    void parse_data();
    void parse();
    void styleSheet_data();
    void styleSheet();
    void printable_data();
    void printable();
};

void TestCmdLine::parse_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TAction>("action");
    QTest::addColumn<QString>("qtArgs");  // what QApplication gets, joined by spaces
    QTest::addColumn<QString>("platform");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("error");  // the error line, when there is one

    const TAction run = TAction::Run;
    const TAction help = TAction::ShowHelp;
    const TAction version = TAction::ShowVersion;
    const TAction error = TAction::Error;
    QTest::newRow("nothing") << QStringList{} << run << "orbitrax"
                             << ""
                             << ""
                             << "";
    QTest::newRow("help") << QStringList{"--help"} << help << "orbitrax"
                          << ""
                          << ""
                          << "";
    QTest::newRow("-h") << QStringList{"-h"} << help << "orbitrax"
                        << ""
                        << ""
                        << "";
    QTest::newRow("--help-all") << QStringList{"--help-all"} << help << "orbitrax"
                                << ""
                                << ""
                                << "";
    QTest::newRow("version") << QStringList{"--version"} << version << "orbitrax"
                             << ""
                             << ""
                             << "";
    // The help wins wherever it stands, over the version and over errors; the version wins
    // over errors.
    QTest::newRow("help after an error") << QStringList{"--x", "--help"} << help << "orbitrax"
                                         << ""
                                         << ""
                                         << "";
    QTest::newRow("help before an error") << QStringList{"--help", "--x"} << help << "orbitrax"
                                          << ""
                                          << ""
                                          << "";
    QTest::newRow("version, then help") << QStringList{"--version", "-h"} << help << "orbitrax"
                                        << ""
                                        << ""
                                        << "";
    QTest::newRow("version after an error")
        << QStringList{"stray", "--version"} << version << "orbitrax"
        << ""
        << ""
        << "";
    // Qt's options with one dash or two, the value apart or after "=", are passed on in the
    // one form every Qt reads.
    QTest::newRow("Qt value options")
        << QStringList{"-platform", "xcb", "--display", ":1", "--style=fusion", "-geometry=1x1"}
        << run << "orbitrax -platform xcb -display :1 -style fusion -geometry 1x1"
        << "xcb"
        << ":1"
        << "";
    QTest::newRow("Qt value that looks like an option")
        << QStringList{"-title", "--help"} << run << "orbitrax -title --help"
        << ""
        << ""
        << "";
    QTest::newRow("empty value after =")
        << QStringList{"--platform="} << run << "orbitrax -platform "
        << ""
        << ""
        << "";
    QTest::newRow("Qt flags") << QStringList{"-reverse", "--nograb", "-widgetcount"} << run
                              << "orbitrax -reverse -nograb -widgetcount"
                              << ""
                              << ""
                              << "";
    QTest::newRow("qmljsdebugger keeps its one form")
        << QStringList{"--qmljsdebugger", "port:1234"} << run << "orbitrax -qmljsdebugger=port:1234"
        << ""
        << ""
        << "";
    // Errors: the first is told, and only when neither the help nor the version was asked.
    QTest::newRow("unknown option")
        << QStringList{"--frobnicate"} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: neznámá volba „--frobnicate“ (viz orbitrax --help)";
    QTest::newRow("flag with a value")
        << QStringList{"--reverse=1"} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: neznámá volba „--reverse=1“ (viz orbitrax --help)";
    QTest::newRow("stray argument")
        << QStringList{"mars"} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: neočekávaný argument „mars“ (viz orbitrax --help)";
    QTest::newRow("a lone dash") << QStringList{"-"} << error << "orbitrax"
                                 << ""
                                 << ""
                                 << "orbitrax: neočekávaný argument „-“ (viz orbitrax --help)";
    QTest::newRow("missing value")
        << QStringList{"-display"} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: volbě „-display“ chybí hodnota (viz orbitrax --help)";
    QTest::newRow("first error told") << QStringList{"-q", "mars"} << error << "orbitrax"
                                      << ""
                                      << ""
                                      << "orbitrax: neznámá volba „-q“ (viz orbitrax --help)";
    QTest::newRow("escapes echoed")
        << QStringList{QString::fromUtf8("--\x1b[2Jž\x7f")} << error << "orbitrax"
        << ""
        << ""
        << QString::fromUtf8("orbitrax: neznámá volba „--\\x1b[2Jž\\x7f“ (viz orbitrax --help)");
}

void TestCmdLine::parse() {
    QFETCH(QStringList, args);
    QFETCH(TAction, action);
    QFETCH(QString, qtArgs);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, error);

    const TCommandLine c = Parse(args);
    QCOMPARE(c.action, action);
    if (action == TAction::Run) QCOMPARE(Joined(c.qtArgs), qtArgs);
    QCOMPARE(QString::fromStdString(c.platform), platform);
    QCOMPARE(QString::fromStdString(c.display), display);
    if (action == TAction::Error) QCOMPARE(QString::fromStdString(c.error), error);
}

void TestCmdLine::styleSheet_data() {
    QTest::addColumn<QString>("path");  // "small": a style sheet of a few bytes
    QTest::addColumn<bool>("taken");

    QTest::newRow("a small file") << "small" << true;
    QTest::newRow("a device that never ends") << "/dev/zero" << false;
    QTest::newRow("a folder") << "/" << false;
    QTest::newRow("nothing there") << "/nonexistent/orbitrax.qss" << false;
}

void TestCmdLine::styleSheet() {
    QFETCH(QString, path);
    QFETCH(bool, taken);

    QTemporaryFile small;
    QVERIFY(small.open());
    small.write("QWidget { background: black; }\n");
    small.flush();
    if (path == QLatin1String("small")) path = small.fileName();

    for (const QStringList& args :
         {QStringList{"-stylesheet", path}, QStringList{"--stylesheet=" + path}}) {
        const TCommandLine c = Parse(args);
        if (taken) {
            QCOMPARE(c.action, TAction::Run);
            QCOMPARE(Joined(c.qtArgs), "orbitrax -stylesheet " + path);
        } else {
            QCOMPARE(c.action, TAction::Error);
            QCOMPARE(QString::fromStdString(c.error),
                     QStringLiteral("orbitrax: šablona stylů „%1“ není běžný soubor do 1 MiB "
                                    "(viz orbitrax --help)")
                         .arg(path));
        }
    }
    // A file over a mebibyte is refused as well.
    QTemporaryFile big;
    QVERIFY(big.open());
    QVERIFY(big.resize(1024 * 1024 + 1));
    QCOMPARE(Parse({"-stylesheet", big.fileName()}).action, TAction::Error);
}

void TestCmdLine::printable_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("plain") << QByteArray("--frob") << QByteArray("--frob");
    QTest::newRow("Czech letters and a symbol")
        << QByteArray("žluťoučký €") << QByteArray("žluťoučký €");
    QTest::newRow("four-byte letter")
        << QByteArray("\xf0\x9f\x8c\x8d") << QByteArray("\xf0\x9f\x8c\x8d");
    QTest::newRow("escape sequence") << QByteArray("\x1b[31mred") << QByteArray("\\x1b[31mred");
    QTest::newRow("newline, tab, DEL")
        << QByteArray("a\nb\tc\x7f") << QByteArray("a\\x0ab\\x09c\\x7f");
    QTest::newRow("C1 control CSI") << QByteArray(
                                           "\xc2\x9b"
                                           "2J")
                                    << QByteArray("\\xc2\\x9b2J");
    QTest::newRow("invalid byte") << QByteArray(
                                         "a\xff"
                                         "b")
                                  << QByteArray("a\\xffb");
    QTest::newRow("cut sequence") << QByteArray("\xc5") << QByteArray("\\xc5");
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("\\xc0\\xaf");
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xed\\xa0\\x80");
}

void TestCmdLine::printable() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(Printable(text.toStdString())), shown);
}

QTEST_GUILESS_MAIN(TestCmdLine)
#include "test_cmdline.moc"
