/*
 * Creates folders and an empty database file that only their owner can use. makePrivateFolder
 * climbs to the nearest existing ancestor, creates downwards from there and throws if the folder
 * cannot be had. preparePrivateDatabaseFile acts on Unix only and stays silent about failures.
 */
#include "core/components/database/executor/private_files.h"

#include "core/helpers/file_system_error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace zarvo::db {

namespace {
#ifdef Q_OS_UNIX
constexpr mode_t kOwnerOnlyFile = 0600;
constexpr mode_t kOwnerOnlyFolder = 0700;

void narrowToOwner(const QByteArray& path)
{
    struct stat info {};
    // lstat looks at the entry itself, so a symbolic link, like anything else that is not a
    // regular file, is left alone.
    if (::lstat(path.constData(), &info) != 0 || !S_ISREG(info.st_mode)) {
        return;
    }
    // The mode is only ever masked, never widened: 0644 becomes 0600 and 0440 becomes 0400.
    if ((info.st_mode & 077) != 0) {
        // Best effort: a file we cannot narrow (not ours) is still opened,
        // and the opening reports what it cannot do.
        (void)::chmod(path.constData(), info.st_mode & 0600);
    }
}
#endif
} // namespace

void makePrivateFolder(const QString& folder)
{
    const QString absolute = QFileInfo(folder).absoluteFilePath();
    if (QFileInfo(absolute).isDir()) {
        return;
    }
    // The missing part of the path, outermost first.
    QStringList missing;
    // With only /a present, /a/b/c is prepended first and /a/b after it, which gives the creation
    // order /a/b, /a/b/c.
    for (QString path = QDir::cleanPath(absolute); !QFileInfo::exists(path);) {
        missing.prepend(path);
        const QString parent = QFileInfo(path).absolutePath();
        // The root is its own parent; without this check the walk would not end when even the root
        // is missing.
        if (parent == path) {
            break;
        }
        path = parent;
    }
    for (const QString& path : missing) {
#ifdef Q_OS_UNIX
        const QByteArray native = QFile::encodeName(path);
        // Another process may create the folder after the walk above, so EEXIST is accepted. The
        // isDir check after the loop catches the case where the name belongs to a file.
        if (::mkdir(native.constData(), kOwnerOnlyFolder) != 0 && errno != EEXIST) {
            throw FileSystemException(FileSystemError::fromErrno(QStringLiteral("Creation failed"), path, errno));
        }
#else
        if (!QDir().mkdir(path) && !QFileInfo(path).isDir()) {
            throw FileSystemException(FileSystemError{QStringLiteral("Creation failed"), path, {}, {}});
        }
#endif
    }
    if (!QFileInfo(absolute).isDir()) {
        throw FileSystemException(FileSystemError{QStringLiteral("Creation failed"), absolute, {}, {}});
    }
}

void preparePrivateDatabaseFile(const QString& file)
{
#ifdef Q_OS_UNIX
    if (file.isEmpty() || file == QLatin1String(":memory:") || file.startsWith(QLatin1String("file:"))) {
        return;
    }
    const QByteArray native = QFile::encodeName(file);
    // O_EXCL: never truncate or take over a file that appeared meanwhile.
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, kOwnerOnlyFile);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    if (errno != EEXIST) {
        return;
    }
    narrowToOwner(native);
    // The companions need not exist: narrowToOwner returns when lstat fails.
    narrowToOwner(native + "-wal");
    narrowToOwner(native + "-shm");
#else
    Q_UNUSED(file);
#endif
}

} // namespace zarvo::db
