// Saving the picture: where it goes, under which name, and what the user is told when it
// cannot be saved.
#include <pwd.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>
#include <cerrno>
#include <csignal>

#include "picturesave.h"

namespace {

// Exercises the saving functions directly, without a window. SavePictureImage gets a noise image,
// a folder and a fixed moment, so the file names and messages it should produce are known
// beforehand. SaveFailureReason is fed error numbers from a table, and DefaultPictureFolder runs
// under environment variables changed for the test. The other failures are real ones, caused by
// permissions, a plain file in the path or a file size limit. The limit, the signal handler,
// stderr and the environment belong to the whole process, so they are put back after use.
QString Qs(const std::string& s) { return QString::fromStdString(s); }

const QDateTime Moment(QDate(2026, 12, 16), QTime(1, 2, 3));
// The name that belongs to Moment. The one-digit hour, minute and second show the zero padding:
// 1:02:03 becomes 010203. Later files of the same second add -2, -3 and so on before the
// extension.
const QString First = QStringLiteral("orbitrax-20261216-010203.png");

// A picture of noise, so that its PNG is some kilobytes long.
QImage Noise() {
    QImage image(64, 64, QImage::Format_RGB32);
    // The constant seed repeats the same picture on each run. Noise hardly compresses: 64 * 64
    // pixels of 3 bytes are 12288 bytes, far above the 1000-byte limit that
    // failedWriteLeavesNothingBehind sets.
    QRandomGenerator random(7);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) image.setPixel(x, y, random.generate());
    }
    return image;
}

// Everything in `folder`, hidden files included.
QStringList Entries(const QString& folder) {
    // On Unix, Qt lists a link with a missing target only when System is given, and one test
    // counts such a link. Hidden brings in temporary files with a leading dot. A folder that does
    // not exist gives an empty list.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// Sets an environment variable for the scope of a test and restores it after.
class TEnvironment {
public:
    // The old state is read in the initialisers, before the body overwrites the variable. had_ is
    // kept beside old_ because qgetenv returns an empty value both for an unset variable and for
    // an empty one.
    TEnvironment(const char* name, const QByteArray& value)
        : name_(name), had_(qEnvironmentVariableIsSet(name)), old_(qgetenv(name)) {
        qputenv(name, value);
    }
    // A variable that was unset is removed again instead of being left empty, since code may treat
    // the two differently. This also runs when a failed check leaves the test early.
    ~TEnvironment() {
        if (had_) {
            qputenv(name_, old_);
        } else {
            qunsetenv(name_);
        }
    }

private:
    // Only the pointer is kept, so the name must outlive the object; the string literals used here
    // do.
    const char* name_;
    bool had_;
    QByteArray old_;
};

}  // namespace

// failureReason tests the choice of wording alone, with made-up error numbers. The other tests go
// through the real file system, each in a temporary folder of its own.
class TestPictureSave : public QObject {
    Q_OBJECT
private slots:
    void failureReason_data();
    void failureReason();
    void takesTheFirstFreeNameAndFollowsNoLink();
    void unwritableFolder_data();
    void unwritableFolder();
    void failedWriteLeavesNothingBehind();
    void defaultFolder_data();
    void defaultFolder();
};

// The cause comes from the system's error; the space left decides only where the error
// itself says nothing of it.
void TestPictureSave::failureReason_data() {
    QTest::addColumn<int>("error");
    QTest::addColumn<qint64>("available");
    QTest::addColumn<QString>("reason");

    // 1 GiB, far more than the 1000 bytes that failureReason gives as the size of the picture.
    const qint64 plenty = 1 << 30;
    const QString full = QStringLiteral("na disku není místo");
    const QString folder = QStringLiteral("do složky /p nelze zapisovat");
    const QString file = QStringLiteral("soubor /p/a.png nelze zapsat");
    QTest::newRow("no space") << ENOSPC << plenty << full;
    QTest::newRow("over quota") << EDQUOT << plenty << full;
    QTest::newRow("permission denied") << EACCES << plenty << folder;
    QTest::newRow("not permitted") << EPERM << plenty << folder;
    QTest::newRow("read-only file system") << EROFS << plenty << folder;
    // A permission error keeps its own message even with no byte free, because freeing space would
    // not help the user.
    QTest::newRow("denied on a full disk") << EACCES << qint64{0} << folder;
    QTest::newRow("i/o error") << EIO << plenty << file;
    // EIO names no cause, so the space decides: 100 bytes are fewer than the 1000 needed, and the
    // disk counts as full.
    QTest::newRow("i/o error on a full disk") << EIO << qint64{100} << full;
    // -1 stands for an unknown amount. A plain comparison with 1000 would wrongly report a full
    // disk.
    QTest::newRow("i/o error, space unknown") << EIO << qint64{-1} << file;
}

void TestPictureSave::failureReason() {
    QFETCH(int, error);
    QFETCH(qint64, available);
    QFETCH(QString, reason);
    QCOMPARE(
        SaveFailureReason(error, available, 1000, QStringLiteral("/p"), QStringLiteral("/p/a.png")),
        reason);
}

// The link has no target, so QFile::exists, which follows links, reports its name as free. Saving
// on that basis would create elsewhere.png through the link. The save must treat the link itself
// as a taken name, pass over -2 as well and settle on -3.
void TestPictureSave::takesTheFirstFreeNameAndFollowsNoLink() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(QStringLiteral("pictures"));
    QVERIFY(QDir().mkpath(folder));
    const QString elsewhere = dir.filePath(QStringLiteral("elsewhere.png"));
    // The first name is a link to a file not yet there, the second an earlier picture.
    QVERIFY(QFile::link(elsewhere, QDir(folder).filePath(First)));
    {
        // The inner block closes the file, so its content is on disk before the save looks at the
        // folder.
        QFile old(QDir(folder).filePath(QStringLiteral("orbitrax-20261216-010203-2.png")));
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old");
    }

    const QString message = Qs(SavePictureImage(Noise(), folder, Moment));
    const QString third = QDir(folder).filePath(QStringLiteral("orbitrax-20261216-010203-3.png"));
    QCOMPARE(message, QStringLiteral("Obrázek uložen: ") + QDir::toNativeSeparators(third));
    QCOMPARE(QImage(third).size(), QSize(64, 64));
    // The link's target was not created, and the next check shows that the link was not replaced
    // either.
    QVERIFY(!QFile::exists(elsewhere));
    QCOMPARE(QFileInfo(QDir(folder).filePath(First)).symLinkTarget(), elsewhere);
    QFile old(QDir(folder).filePath(QStringLiteral("orbitrax-20261216-010203-2.png")));
    QVERIFY(old.open(QIODevice::ReadOnly));
    QCOMPARE(old.readAll(), QByteArray("old"));
    // No temporary file is left over.
    QCOMPARE(Entries(folder).size(), 3);
}

void TestPictureSave::unwritableFolder_data() {
    QTest::addColumn<QString>("folder");  // under the test's own folder unless absolute
    QTest::addColumn<QString>("reason");  // %1: the folder

    // Root may write into a folder without write permission; /sys refuses new files even to
    // root.
    if (::geteuid() != 0) {
        QTest::newRow("read-only folder") << "ro"
                                          << "do složky %1 nelze zapisovat";
    }
    // Not every system has this folder, so the row is added only where it exists.
    if (QFileInfo(QStringLiteral("/sys/kernel")).isDir()) {
        QTest::newRow("a folder of the kernel") << "/sys/kernel"
                                                << "do složky %1 nelze zapisovat";
    }
    QTest::newRow("a file in the way") << "file/Obrázky"
                                       << "složku %1 nelze vytvořit";
}

void TestPictureSave::unwritableFolder() {
    QFETCH(QString, folder);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    {
        // Both obstacles are prepared for each row; the row's folder decides which one is met.
        QFile blocker(dir.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("ro"))));
    QVERIFY(QFile::setPermissions(dir.filePath(QStringLiteral("ro")),
                                  QFileDevice::ReadOwner | QFileDevice::ExeOwner));
    if (!QDir::isAbsolutePath(folder)) folder = dir.filePath(folder);
    // With a file in the way the folder does not exist, so the list is empty before and after. For
    // the kernel's folder it holds the entries already there, which must stay as they are.
    const QStringList before = Entries(folder);

    const QString message = Qs(SavePictureImage(Noise(), folder, Moment));
    QCOMPARE(message, QStringLiteral("Obrázek nelze uložit: ") +
                          reason.arg(QDir::toNativeSeparators(folder)));
    QCOMPARE(Entries(folder), before);
    QFile::setPermissions(dir.filePath(QStringLiteral("ro")),
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A write that fails half-way (here at a file size limit, as a full disk would) leaves neither
// a partial file nor a taken name, and the PNG encoder says nothing on stderr.
void TestPictureSave::failedWriteLeavesNothingBehind() {
    // The order matters: the signal is ignored and stderr redirected before the limit is lowered,
    // and all three are restored before the message is examined.
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QTemporaryFile errors;
    QVERIFY(errors.open());

    rlimit old{};
    QCOMPARE(::getrlimit(RLIMIT_FSIZE, &old), 0);
    // By default SIGXFSZ ends the process. With the signal ignored, the write that passes the
    // limit returns an error instead, which the saving code can report.
    const auto previousSignal = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = old;
    // Only the soft limit is lowered. An ordinary process may raise it again up to the hard limit,
    // but could not restore a lowered hard limit.
    small.rlim_cur = 1000;
    // Text already buffered goes to the real stderr and not into the temporary file.
    std::fflush(stderr);
    // This duplicate is the only way back to the real stderr once its descriptor has been
    // replaced.
    const int savedStderr = ::dup(STDERR_FILENO);
    ::dup2(errors.handle(), STDERR_FILENO);
    QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
    // The limit applies to each file the process writes, so it covers this one call and is lifted
    // straight after it.
    const QString message = Qs(SavePictureImage(Noise(), dir.path(), Moment));
    ::setrlimit(RLIMIT_FSIZE, &old);
    std::fflush(stderr);
    ::dup2(savedStderr, STDERR_FILENO);
    ::close(savedStderr);
    std::signal(SIGXFSZ, previousSignal);

    // A failing check returns at once, so the checks on the result wait until the process is back
    // in order.
    QVERIFY2(message.startsWith(QStringLiteral("Obrázek nelze uložit: ")), qPrintable(message));
    QCOMPARE(Entries(dir.path()), QStringList{});
    QCOMPARE(errors.readAll(), QByteArray());
    // The name is free for the next try.
    QCOMPARE(Qs(SavePictureImage(Noise(), dir.path(), Moment)),
             QStringLiteral("Obrázek uložen: ") + QDir::toNativeSeparators(dir.filePath(First)));
}

void TestPictureSave::defaultFolder_data() {
    QTest::addColumn<QByteArray>("home");      // "tmp": the test's own folder
    QTest::addColumn<QByteArray>("userDirs");  // the desktop's entry for pictures
    QTest::addColumn<QString>("expected");     // "tmp/…" or "account/…"

    QTest::newRow("no entry") << QByteArray("tmp") << QByteArray() << "tmp/Pictures";
    // The quotes and $HOME are the syntax of the user-dirs.dirs file. With HOME set to the test's
    // folder, the entry means Obrázky inside it.
    QTest::newRow("the desktop's entry")
        << QByteArray("tmp") << QByteArray("\"$HOME/Obrázky\"") << "tmp/Obrázky";
    // The byte E1 is "á" in Latin-1, but followed by "z" it is not valid UTF-8. The entry is
    // dropped and Pictures under HOME is used.
    QTest::newRow("entry that is no UTF-8")
        << QByteArray("tmp") << QByteArray("\"$HOME/Obr\xe1zky\"") << "tmp/Pictures";
    QTest::newRow("relative entry")
        << QByteArray("tmp") << QByteArray("\"Obrazky\"") << "tmp/Pictures";
    // With HOME empty or relative, the home folder comes from the account's entry in the user
    // database.
    QTest::newRow("empty HOME") << QByteArray("") << QByteArray() << "account/Pictures";
    QTest::newRow("relative HOME") << QByteArray("home") << QByteArray() << "account/Pictures";
}

void TestPictureSave::defaultFolder() {
    QFETCH(QByteArray, home);
    QFETCH(QByteArray, userDirs);
    QFETCH(QString, expected);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral(".config"))));
    // Rows without an entry leave the file out altogether instead of writing an empty value.
    if (!userDirs.isEmpty()) {
        QFile file(dir.filePath(QStringLiteral(".config/user-dirs.dirs")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("XDG_PICTURES_DIR=" + userDirs + "\n");
    }
    const passwd* pw = ::getpwuid(::getuid());
    QVERIFY(pw != nullptr);
    const QString account = QDir::cleanPath(QFile::decodeName(pw->pw_dir));
    // The temporary path is absolute and starts with a slash, so the "^account" replacement below
    // cannot match text inserted here.
    expected.replace(QRegularExpression(QStringLiteral("^tmp")), dir.path());
    // A home of "/" is replaced by nothing, so "account/Pictures" becomes "/Pictures" and not
    // "//Pictures".
    expected.replace(QRegularExpression(QStringLiteral("^account")), account == "/" ? "" : account);

    TEnvironment homeVariable("HOME", home == "tmp" ? QFile::encodeName(dir.path()) : home);
    // Rows with another HOME need this too: otherwise the settings of the user running the tests
    // could be read.
    TEnvironment config("XDG_CONFIG_HOME",
                        QFile::encodeName(dir.filePath(QStringLiteral(".config"))));
    const QString folder = DefaultPictureFolder();
    QCOMPARE(folder, expected);
}

// A core application is enough, since QImage can be drawn, saved and loaded without a window
// system.
QTEST_GUILESS_MAIN(TestPictureSave)
#include "test_picturesave.moc"
