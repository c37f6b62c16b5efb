#pragma once

#include "core/app_session/domain/app_session_snapshot.h"

#include <optional>

#include <qcoro/qcorotask.h>

namespace zarvo {

// How the device is set up as stored, whether or not someone is signed in:
// its mode and the tenant it works for (the active one, or else the first).
struct StoredDevice {
    DeviceMode mode = DeviceMode::unClaimed;
    std::optional<TenantEntity> activeTenant;
};

// Read access to the current session snapshot, for code that needs the
// session at one moment (the sign-in tenant check, the administrator
// elevation, the router's guards).
class AppSessionReader {
public:
    virtual ~AppSessionReader() = default;
    // None while nobody is signed in.
    [[nodiscard]] virtual AppSessionSnapshotPtr sessionSnapshot() const = 0;
    // The stored set-up; what a sign-in on a bound device is checked against
    // once its last user signed out (there is no snapshot then).
    virtual QCoro::Task<StoredDevice> storedDevice() = 0;
};

} // namespace zarvo
