#pragma once

#include "core/helpers/file_system_error.h"

#include <QString>
#include <variant>

namespace zarvo {

// This process holds the lock (now or from an earlier attempt).
struct InstanceOwner {
    bool operator==(const InstanceOwner&) const = default;
};
// Another process holds it.
struct InstanceHeldElsewhere {
    bool operator==(const InstanceHeldElsewhere&) const = default;
};
// The lock can be neither taken nor tested.
struct InstanceLockUnavailable {
    FileSystemError error;
};

using InstanceClaim = std::variant<InstanceOwner, InstanceHeldElsewhere, InstanceLockUnavailable>;

// An exclusive operating-system lock on one file, held until the process
// ends; nothing is ever written to the file.
class InstanceLock {
public:
    // Answers at once. File-system errors become InstanceLockUnavailable; on
    // Linux a lock held by another process (EWOULDBLOCK from flock) is
    // InstanceHeldElsewhere, as the lock-violation code is on Windows.
    static InstanceClaim tryAcquire(const QString& path);
};

} // namespace zarvo
