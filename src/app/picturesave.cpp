#include "picturesave.h"

#include <QBuffer>
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QStandardPaths>
#include <QStorageInfo>
#include <cerrno>
#include <cstdint>

#include "catalogue.h"
#include "picture.h"

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QRandomGenerator>
#include <cstdio>  // renameat2
#else
#include <QTemporaryFile>
#endif

namespace {

constexpr int32_t MaxAttempts = 999;

QString Shown(const QString& path) { return QDir::toNativeSeparators(path); }

// An absolute path decoded without loss, in its clean form; empty for anything else.
QString SoundFolder(const QString& path) {
    if (path.isEmpty() || !QDir::isAbsolutePath(path) ||
        path.contains(QChar::ReplacementCharacter)) {
        return {};
    }
    return QDir::cleanPath(path);
}

// The home folder, and whether it came from HOME (which the desktop's folders hang on).
QString HomeFolder(bool& fromEnvironment) {
    fromEnvironment = true;
#ifdef Q_OS_UNIX
    if (const QString home = SoundFolder(qEnvironmentVariable("HOME")); !home.isEmpty())
        return home;
    fromEnvironment = false;
    if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) {
        if (const QString dir = SoundFolder(QFile::decodeName(pw->pw_dir)); !dir.isEmpty())
            return dir;
    }
#endif
    return QDir::homePath();
}

std::string Failed(const std::string& reason, TLanguage language) {
    return PictureFailedMessage(reason, language);
}

// A path as a message shows it.
std::string Path(const QString& path) { return Shown(path).toStdString(); }

QString FirstName(const QString& folder, const QDateTime& time) {
    const QDate d = time.date();
    const QTime t = time.time();
    return QDir(folder).filePath(QString::fromStdString(
        PictureFileName(d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), 1)));
}

#ifdef Q_OS_UNIX

// Writes all of `bytes` into a new file of a random hidden name in `folder`: 0 and its path, or
// the errno of the call that failed, with nothing left behind.
int WriteTemporary(const QByteArray& folder, const QByteArray& bytes, QByteArray& path) {
    for (int tries = 0; tries < 100; ++tries) {
        path = folder + "/.orbitrax-" +
               QByteArray::number(QRandomGenerator::global()->generate64(), 16) + ".part";
        const int fd =
            ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0) {
            if (errno == EEXIST) continue;
            return errno;
        }
        int error = 0;
        const char* at = bytes.constData();
        qint64 left = bytes.size();
        while (left > 0 && error == 0) {
            const ssize_t n = ::write(fd, at, static_cast<size_t>(left));
            if (n > 0) {
                at += n;
                left -= n;
            } else if (n == 0) {
                error = EIO;
            } else if (errno != EINTR) {
                error = errno;
            }
        }
        // A full disk may show only when the data reach it.
        if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) error = errno;
        if (::close(fd) != 0 && error == 0 && errno != EINTR) error = errno;
        if (error != 0) ::unlink(path.constData());
        return error;
    }
    return EEXIST;
}

// Gives the complete file `from` the name `to` unless something, a dangling link included,
// has that name already (EEXIST). 0, or the errno.
int LinkNew(const QByteArray& from, const QByteArray& to) {
#if defined(Q_OS_LINUX) && defined(RENAME_NOREPLACE)
    if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS && errno != ENOTSUP) return errno;
#endif
    // Where the file system cannot rename without replacing: a hard link never replaces either.
    if (::link(from.constData(), to.constData()) != 0) return errno;
    ::unlink(from.constData());
    return 0;
}

#else

int ErrorNumber(QFileDevice::FileError error) {
    switch (error) {
        case QFileDevice::PermissionsError:
            return EACCES;
        case QFileDevice::ResourceError:
            return ENOSPC;
        default:
            return EIO;
    }
}

#endif

}  // namespace

QString DefaultPictureFolder() {
    bool fromEnvironment = false;
    const QString home = HomeFolder(fromEnvironment);
    if (fromEnvironment) {
        const QString desktop =
            SoundFolder(QStandardPaths::writableLocation(QStandardPaths::PicturesLocation));
        if (!desktop.isEmpty()) return desktop;
    }
    return QDir(home).filePath(QStringLiteral("Pictures"));
}

QString SaveFailureReason(int error, qint64 bytesAvailable, qint64 bytesNeeded,
                          const QString& folder, const QString& file, TLanguage language) {
    const QString noSpace =
        QString::fromStdString(std::string(Tr(language, "na disku není místo")));
    switch (error) {
        case ENOSPC:
#ifdef EDQUOT
        case EDQUOT:
#endif
            return noSpace;
        case EACCES:
        case EPERM:
#ifdef EROFS
        case EROFS:
#endif
            return QString::fromStdString(
                Tr(language, "do složky %1 nelze zapisovat", Path(folder)));
        default:
            break;
    }
    // Some file systems report a full disk as a plain input/output error.
    if (bytesAvailable >= 0 && bytesAvailable < bytesNeeded) return noSpace;
    return QString::fromStdString(Tr(language, "soubor %1 nelze zapsat", Path(file)));
}

std::string SavePictureImage(const QImage& image, const QString& pictureFolder,
                             const QDateTime& time, TLanguage language) {
    const QString folder = pictureFolder.isEmpty() ? DefaultPictureFolder() : pictureFolder;
    if (!QDir().mkpath(folder)) {
        return Failed(Tr(language, "složku %1 nelze vytvořit", Path(folder)), language);
    }
    const QString first = FirstName(folder, time);

    // Encoded in memory first: the encoder never sees a failing file (and says nothing about
    // one on stderr), and the size is known before the disk is touched.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        if (!writer.write(image)) {
            return Failed(Tr(language, "soubor %1 nelze zapsat", Path(first)), language);
        }
    }
    const auto reason = [&](int error, const QString& file) {
        return Failed(SaveFailureReason(error, QStorageInfo(folder).bytesAvailable(), bytes.size(),
                                        folder, file, language)
                          .toStdString(),
                      language);
    };
    const QDate d = time.date();
    const QTime t = time.time();
    const auto nameOf = [&](int32_t attempt) {
        return QDir(folder).filePath(QString::fromStdString(PictureFileName(
            d.year(), d.month(), d.day(), t.hour(), t.minute(), t.second(), attempt)));
    };

#ifdef Q_OS_UNIX
    QByteArray temporary;
    if (const int error = WriteTemporary(QFile::encodeName(folder), bytes, temporary); error != 0) {
        return reason(error, first);
    }
    for (int32_t attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const QString path = nameOf(attempt);
        const int error = LinkNew(temporary, QFile::encodeName(path));
        if (error == 0) return PictureSavedMessage(Shown(path).toStdString(), language);
        if (error == EEXIST) continue;
        ::unlink(temporary.constData());
        return reason(error, path);
    }
    ::unlink(temporary.constData());
#else
    QTemporaryFile temporary(QDir(folder).filePath(QStringLiteral(".orbitrax-XXXXXX.part")));
    if (!temporary.open()) return reason(ErrorNumber(temporary.error()), first);
    if (temporary.write(bytes) != bytes.size() || !temporary.flush()) {
        return reason(ErrorNumber(temporary.error()), first);
    }
    temporary.close();
    for (int32_t attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const QString path = nameOf(attempt);
        const QFileInfo info(path);
        if (info.exists() || info.isSymLink()) continue;
        // Renaming refuses a name that exists; one that appeared meanwhile is the next try's.
        if (temporary.rename(path)) {
            temporary.setAutoRemove(false);
            return PictureSavedMessage(Shown(path).toStdString(), language);
        }
        if (QFileInfo(path).exists()) continue;
        return reason(ErrorNumber(temporary.error()), path);
    }
#endif
    return Failed(Tr(language, "ve složce %1 je příliš mnoho obrázků z této sekundy", Path(folder)),
                  language);
}
