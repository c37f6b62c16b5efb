#pragma once

#include "core/app_session/domain/app_session_snapshot.h"

namespace zarvo {

// Read access to the current session snapshot, for code that needs the
// session at one moment (the sign-in tenant check, the administrator
// elevation, the router's guards).
class AppSessionReader {
public:
    virtual ~AppSessionReader() = default;
    // None while nobody is signed in.
    [[nodiscard]] virtual AppSessionSnapshotPtr sessionSnapshot() const = 0;
};

} // namespace zarvo
