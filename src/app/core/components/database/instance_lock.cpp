#include "core/components/database/instance_lock.h"

#include "core/platform/private_files.h"

#include <QHash>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zarvo {

namespace {
// Lock-file path → the descriptor that holds the lock, for the whole process.
QHash<QString, int>& heldLocks()
{
    static QHash<QString, int> held;
    return held;
}
} // namespace

InstanceClaim InstanceLock::tryAcquire(const QString& path)
{
    if (heldLocks().contains(path)) {
        return InstanceOwner{};
    }
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, kPrivateFileMode);
    if (fd < 0) {
        return InstanceLockUnavailable{FileSystemError::fromErrno(QStringLiteral("Cannot open file"), path, errno)};
    }
    // A lock file an older version left readable by others becomes private.
    (void)::fchmod(fd, kPrivateFileMode);
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            return InstanceHeldElsewhere{};
        }
        return InstanceLockUnavailable{FileSystemError::fromErrno(QStringLiteral("lock failed"), path, error)};
    }
    heldLocks().insert(path, fd);
    return InstanceOwner{};
}

} // namespace zarvo
