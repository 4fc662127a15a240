// The command line as the program reads it, before any Qt object exists.
#include <QTemporaryFile>
#include <QtTest>
#include <string>
#include <vector>

#include "cmdline.h"

namespace {

// Runs ParseCommandLine on the arguments as main would hand them over: the program's name goes
// first, so a row's args hold just what the user typed. The strings and pointers live until this
// function returns, so the tests read the result's fields after both are gone.
TCommandLine Parse(const QStringList& args) {
    std::vector<std::string> strings{"orbitrax"};
    for (const QString& a : args) strings.push_back(a.toStdString());
    // The pointers are taken in a second pass, once `strings` has its final size. Taken while it
    // still grew, a reallocation could leave earlier ones dangling. No null pointer ends the
    // array, so the count passed along is its sole bound.
    std::vector<const char*> argv;
    for (const std::string& s : strings) argv.push_back(s.c_str());
    return ParseCommandLine(static_cast<int>(argv.size()), argv.data());
}

// Flattens a list so that a row can state it as one string. The borders between arguments are
// lost: one argument "a b" and two arguments "a" and "b" compare equal.
QString Joined(const std::vector<std::string>& args) {
    QStringList out;
    for (const std::string& a : args) out << QString::fromStdString(a);
    return out.join(' ');
}

}  // namespace

// Lets QTest keep a TAction in a table column and QFETCH read it back. The macro specialises a Qt
// template, so it has to stand outside the anonymous namespace.
Q_DECLARE_METATYPE(TAction)

class TestCmdLine : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs the slots by name: parse_data() fills a table, then parse() runs once for each
    // row of it. Renaming one of a pair without the other breaks the link.
    void parse_data();
    void parse();
    void dates_data();
    void dates();
    void styleSheet_data();
    void styleSheet();
    void printable_data();
    void printable();
    void quoted_data();
    void quoted();
};

// A row streams its values in the order of the columns, and each must have the column's type;
// QTest takes a plain string literal as a QString. Where the action is not Run, "orbitrax" under
// qtArgs merely fills the column, as parse() does not compare it.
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
    // Even without arguments the list for Qt starts with the program's name, as QApplication
    // expects of argv.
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
    // The order does not matter between these two either: the version comes first here and the
    // help is still chosen.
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
    // An option that needs a value takes the next argument whatever it looks like. Here "--help"
    // is the title, so the action stays Run and both words go on to Qt.
    QTest::newRow("Qt value that looks like an option")
        << QStringList{"-title", "--help"} << run << "orbitrax -title --help"
        << ""
        << ""
        << "";
    // An empty platform or display would be none, and its failure blamed on something else.
    QTest::newRow("empty platform after =")
        << QStringList{"--platform="} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: volba „-platform“ potřebuje neprázdnou hodnotu (viz orbitrax --help)";
    // The value is there but empty, which gets another message than a value that is missing
    // altogether, as in the row "missing value".
    QTest::newRow("empty display")
        << QStringList{"-display", ""} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: volba „-display“ potřebuje neprázdnou hodnotu (viz orbitrax --help)";
    // Flags stand alone, so none of them takes the argument after it. "--nograb" loses one dash on
    // the way, the others pass as typed.
    QTest::newRow("Qt flags") << QStringList{"-reverse", "--nograb", "-widgetcount"} << run
                              << "orbitrax -reverse -nograb -widgetcount"
                              << ""
                              << ""
                              << "";
    // The reverse of the other value options: the value came as an argument of its own and is
    // joined to the name by "=", giving one argument instead of two.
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
    // "-reverse" is known, but as a flag it has no form with "=", so the whole text is reported as
    // an unknown option, value included.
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
    // A dash with nothing after it counts as a stray argument, not as an option without a name.
    QTest::newRow("a lone dash") << QStringList{"-"} << error << "orbitrax"
                                 << ""
                                 << ""
                                 << "orbitrax: neočekávaný argument „-“ (viz orbitrax --help)";
    QTest::newRow("missing value")
        << QStringList{"-display"} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: volbě „-display“ chybí hodnota (viz orbitrax --help)";
    // The program's own option is named with two dashes in its message, while Qt's are named with
    // one, even when typed with two as in "--platform=".
    QTest::newRow("--datum without its value")
        << QStringList{"--datum"} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: volbě „--datum“ chybí hodnota (viz orbitrax --help)";
    // The text has the right shape but month 13 does not exist, so the form alone is not enough.
    // The full message is spelled out here, which fixes its wording independently of
    // BadDateArgument.
    QTest::newRow("a date that is none")
        << QStringList{"--datum", "2020-13-01"} << error << "orbitrax"
        << ""
        << ""
        << "orbitrax: neplatné datum „2020-13-01“: zadejte 21. 12. 2020, 21.12.2020 nebo "
           "2020-12-21, případně s časem 17:14, od 1. 1. 1000 do 31. 12. 3000 (viz orbitrax "
           "--help)";
    // Both arguments are wrong in their own way; the message speaks of "-q" and leaves "mars" out.
    QTest::newRow("first error told") << QStringList{"-q", "mars"} << error << "orbitrax"
                                      << ""
                                      << ""
                                      << "orbitrax: neznámá volba „-q“ (viz orbitrax --help)";
    // A terminal would obey the escape sequence if it were echoed raw. The bytes 0x1b and 0x7f
    // must come out as the visible texts \x1b and \x7f, while the letter ž stays as it is.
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
    // The list for Qt matters when the program goes on to run, so other actions leave it
    // unchecked. Platform and display below are compared for every row.
    if (action == TAction::Run) QCOMPARE(Joined(c.qtArgs), qtArgs);
    QCOMPARE(QString::fromStdString(c.platform), platform);
    QCOMPARE(QString::fromStdString(c.display), display);
    if (action == TAction::Error) QCOMPARE(QString::fromStdString(c.error), error);
}

// The date column holds the text as typed, not a parsed moment, so "21. 12. 2020 17:14" is
// expected back with its spaces. For errors the column is a filler, and the last one holds the
// refused text from which dates() builds the whole line.
void TestCmdLine::dates_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<TAction>("action");
    QTest::addColumn<QString>("date");   // the moment the program is to start at or print
    QTest::addColumn<QString>("error");  // the refused text, when there is an error

    const TAction run = TAction::Run;
    const TAction print = TAction::PrintPositions;
    const TAction error = TAction::Error;
    QTest::newRow("--datum, a day") << QStringList{"--datum", "2020-12-21"} << run << "2020-12-21"
                                    << "";
    QTest::newRow("--datum=, a moment")
        << QStringList{"--datum=2020-12-21T17:14"} << run << "2020-12-21T17:14"
        << "";
    QTest::newRow("-datum, the Czech form")
        << QStringList{"-datum", "21. 12. 2020 17:14"} << run << "21. 12. 2020 17:14"
        << "";
    // 1 January 1000 is the first day accepted; the row "before the range" takes the day just
    // before it.
    QTest::newRow("--datum with Qt's options")
        << QStringList{"-platform", "xcb", "--datum", "1000-01-01"} << run << "1000-01-01"
        << "";
    QTest::newRow("--poloha alone: now") << QStringList{"--poloha"} << print << ""
                                         << "";
    QTest::newRow("--poloha, a date")
        << QStringList{"--poloha", "2020-10-13"} << print << "2020-10-13"
        << "";
    // The last minute of the range is still accepted, and the next day, 3001-01-01, is refused
    // below.
    QTest::newRow("--poloha=, a moment")
        << QStringList{"--poloha=3000-12-31T23:59"} << print << "3000-12-31T23:59"
        << "";
    // The value of --poloha is optional, so a following option is not swallowed as its date.
    // --datum then supplies the date and the action remains printing.
    QTest::newRow("--poloha takes no option for its date")
        << QStringList{"--poloha", "--datum", "2024-04-08"} << print << "2024-04-08"
        << "";
    QTest::newRow("--poloha's own date wins")
        << QStringList{"--datum=2024-04-08", "--poloha=2012-06-06"} << print << "2012-06-06"
        << "";
    QTest::newRow("help wins over --poloha")
        << QStringList{"--poloha", "-h"} << TAction::ShowHelp << ""
        << "";
    QTest::newRow("no month 13") << QStringList{"--datum", "2020-13-01"} << error << ""
                                 << "2020-13-01";
    QTest::newRow("before the range") << QStringList{"--poloha", "0999-12-31"} << error << ""
                                      << "0999-12-31";
    QTest::newRow("after the range") << QStringList{"--datum=3001-01-01"} << error << ""
                                     << "3001-01-01";
    // 1900 divides by 100 but not by 400, so it is no leap year. The last row has 2020-02-29 as
    // its good date, which does exist.
    QTest::newRow("no 29 February 1900") << QStringList{"--datum", "1900-02-29"} << error << ""
                                         << "1900-02-29";
    QTest::newRow("a word") << QStringList{"--poloha", "zítra"} << error << ""
                            << "zítra";
    QTest::newRow("an empty value") << QStringList{"--datum="} << error << ""
                                    << "";
    // The first bad date decides, and a valid one given later to another option does not rescue
    // the line.
    QTest::newRow("a bad date before a good one")
        << QStringList{"--datum", "2020-02-30", "--poloha", "2020-02-29"} << error << ""
        << "2020-02-30";
}

void TestCmdLine::dates() {
    QFETCH(QStringList, args);
    QFETCH(TAction, action);
    QFETCH(QString, date);
    QFETCH(QString, error);

    const TCommandLine c = Parse(args);
    QCOMPARE(c.action, action);
    if (action == TAction::Error) {
        // One line that names the refused text, the accepted forms and the range.
        QCOMPARE(QString::fromStdString(c.error),
                 QString::fromStdString("orbitrax: " + BadDateArgument(error.toStdString()) +
                                        " (viz orbitrax --help)"));
        // The comparison above would accept whatever BadDateArgument returns, since the expected
        // line is built with it. These three checks hold the content itself: a single line, an
        // example of a form, and the end of the range.
        QVERIFY(c.error.find('\n') == std::string::npos);
        QVERIFY(c.error.find("2020-12-21") != std::string::npos);
        QVERIFY(c.error.find("31. 12. 3000") != std::string::npos);
    } else {
        QCOMPARE(QString::fromStdString(c.date), date);
    }
}

void TestCmdLine::styleSheet_data() {
    QTest::addColumn<QString>("path");  // "small": a style sheet of a few bytes
    QTest::addColumn<bool>("taken");

    QTest::newRow("a small file") << "small" << true;
    // A check that read the file to its end would hang here, so the refusal has to come without
    // that.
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
    // QTemporaryFile buffers what is written. Without the flush the parser, which gets just the
    // name, could find the file still empty.
    small.flush();
    if (path == QLatin1String("small")) path = small.fileName();

    // Both spellings must lead to the same result: the same two arguments for Qt, or the same
    // error text with the path in it.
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
    // This makes 1 048 577 bytes, the smallest size over the limit, without writing any content.
    QVERIFY(big.resize(1024 * 1024 + 1));
    QCOMPARE(Parse({"-stylesheet", big.fileName()}).action, TAction::Error);
}

// The columns are bytes, not QString, because several rows are not valid UTF-8 and a conversion
// would replace the very bytes under test.
void TestCmdLine::printable_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");

    QTest::newRow("plain") << QByteArray("--frob") << QByteArray("--frob");
    QTest::newRow("Czech letters and a symbol")
        << QByteArray("žluťoučký €") << QByteArray("žluťoučký €");
    QTest::newRow("four-byte letter")
        << QByteArray("\xf0\x9f\x8c\x8d") << QByteArray("\xf0\x9f\x8c\x8d");
    // Just the escape byte is rewritten; the rest of the sequence is ordinary text and harmless
    // without it.
    QTest::newRow("escape sequence") << QByteArray("\x1b[31mred") << QByteArray("\\x1b[31mred");
    QTest::newRow("newline, tab, DEL")
        << QByteArray("a\nb\tc\x7f") << QByteArray("a\\x0ab\\x09c\\x7f");
    // U+009B is well-formed UTF-8 yet a control character, so both of its bytes are escaped. The
    // literal is split because "2" is a hex digit and would otherwise be read as part of \x9b.
    QTest::newRow("C1 control CSI") << QByteArray(
                                           "\xc2\x9b"
                                           "2J")
                                    << QByteArray("\\xc2\\x9b2J");
    QTest::newRow("invalid byte") << QByteArray(
                                         "a\xff"
                                         "b")
                                  << QByteArray("a\\xffb");
    // 0xc5 opens a two-byte character whose second byte is absent, so the end of the text must be
    // noticed before reading on.
    QTest::newRow("cut sequence") << QByteArray("\xc5") << QByteArray("\\xc5");
    // These two bytes would decode to "/" (0x2f) if the overlong form were let through; UTF-8
    // allows just the shortest one.
    QTest::newRow("overlong slash") << QByteArray("\xc0\xaf") << QByteArray("\\xc0\\xaf");
    // The three bytes would give U+D800, half of a UTF-16 pair, which UTF-8 does not allow as a
    // character.
    QTest::newRow("surrogate") << QByteArray("\xed\xa0\x80") << QByteArray("\\xed\\xa0\\x80");
}

void TestCmdLine::printable() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(Printable(text.toStdString())), shown);
}

void TestCmdLine::quoted_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("shown");

    const QByteArray sixtyFour(64, '7');
    QTest::newRow("short") << QByteArray("2020-13-01") << QByteArray("2020-13-01");
    QTest::newRow("exactly the limit") << sixtyFour << sixtyFour;
    // With 65 characters the first 64 remain and the ellipsis comes on top of them, so the limit
    // does not count it.
    QTest::newRow("one over") << sixtyFour + "8" << sixtyFour + "…";
    QTest::newRow("130 000 digits") << QByteArray(130000, '1') << QByteArray(64, '1') + "…";
    // Counted in characters, and never cut inside one.
    QByteArray czech;
    // 70 letters of two bytes make 140 bytes, and the expected cut keeps 64 letters, 128 bytes. A
    // limit counted in bytes would stop after 32 letters.
    for (int i = 0; i < 70; ++i) czech += "ž";
    QByteArray czechCut;
    for (int i = 0; i < 64; ++i) czechCut += "ž";
    QTest::newRow("two-byte letters") << czech << czechCut + "…";
    // The escape byte is the 65th character and falls away with the cut, so no \x1b is shown, not
    // even in part.
    QTest::newRow("escaped after the cut")
        << sixtyFour + "\x1b" << sixtyFour + "…";
    QTest::newRow("escaped before the cut") << QByteArray("\x1b[31m") << QByteArray("\\x1b[31m");
}

void TestCmdLine::quoted() {
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, shown);
    QCOMPARE(QByteArray::fromStdString(Quoted(text.toStdString())), shown);
}

// The guiless main creates a QCoreApplication, so the test needs no display. The moc include after
// it is needed because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestCmdLine)
#include "test_cmdline.moc"
