#pragma once

#include "core/app_session/application/session_notifiers.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/error/failure.h"

#include <QString>
#include <exception>
#include <memory>
#include <variant>

namespace zarvo {

enum class AppSessionStatus { bootstrapping, idle, processing, error };
[[nodiscard]] QString nameOf(AppSessionStatus status);

// The session state holder's state: its status and the snapshot it carries
// (none while nobody is signed in); `error` also carries what was thrown and
// the failure it stands for (its kind and the user's text). Equal when the status is the same, the snapshot is the same object and (for
// `error`) the cause is the same.
struct AppSessionState {
    AppSessionStatus status = AppSessionStatus::bootstrapping;
    AppSessionSnapshotPtr snapshot;
    std::exception_ptr cause;
    std::optional<Failure> failure;

    static AppSessionState bootstrapping() { return {}; }
    static AppSessionState idle(AppSessionSnapshotPtr snapshot)
    {
        return {AppSessionStatus::idle, std::move(snapshot), nullptr, std::nullopt};
    }
    static AppSessionState processing(AppSessionSnapshotPtr snapshot)
    {
        return {AppSessionStatus::processing, std::move(snapshot), nullptr, std::nullopt};
    }
    static AppSessionState error(AppSessionSnapshotPtr snapshot, std::exception_ptr cause)
    {
        Failure failure = Failure::fromException(cause);
        return {AppSessionStatus::error, std::move(snapshot), std::move(cause), std::move(failure)};
    }

    bool operator==(const AppSessionState& other) const
    {
        return status == other.status && snapshot == other.snapshot && cause == other.cause;
    }
    // "AppSessionState.idle(snapshot: AppSessionSnapshot(…))", tokens masked.
    [[nodiscard]] QString toString() const;
};

namespace AppSessionEvents {

struct Bootstrap {
    bool operator==(const Bootstrap&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AppSessionEvent.bootstrap()"); }
};
struct SnapshotChanged {
    bool operator==(const SnapshotChanged&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AppSessionEvent.snapshotChanged()"); }
};
struct SignedIn {
    UserInfo user;
    std::vector<TenantEntity> tenants;
    // Sent through AppSessionBloc::addSignedIn, which counts it as pending.
    bool counted = false;
    bool operator==(const SignedIn&) const = default;
    [[nodiscard]] QString toString() const;
};
struct SignOut {
    // Given by AppSessionBloc::signOut(), which waits for this one to end.
    quint64 ticket = 0;
    bool operator==(const SignOut&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AppSessionEvent.signOut()"); }
};
struct BindDevice {
    UserInfo user;
    TenantEntity tenant;
    LocationEntity location;
    bool isStoreMode = false;
    QString deviceId;
    QString deviceName;
    qint64 locationUserId = 0;
    std::optional<QString> email;
    bool awaitingRelogin = false;
    bool operator==(const BindDevice&) const = default;
    [[nodiscard]] QString toString() const;
};
struct UnbindDevice {
    bool operator==(const UnbindDevice&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AppSessionEvent.unbindDevice()"); }
};
struct SwitchActiveTenant {
    QString tenantId;
    std::shared_ptr<TenantSwitchCompleter> completer;
    bool operator==(const SwitchActiveTenant&) const = default;
    [[nodiscard]] QString toString() const;
};
struct ChoosePersonalMode {
    TenantEntity tenant;
    bool markInitialSetupComplete = false;
    bool operator==(const ChoosePersonalMode&) const = default;
    [[nodiscard]] QString toString() const;
};
struct DowngradeToPersonalMode {
    bool operator==(const DowngradeToPersonalMode&) const = default;
    [[nodiscard]] QString toString() const { return QStringLiteral("AppSessionEvent.downgradeToPersonalMode()"); }
};
struct RenameDevice {
    QString deviceId;
    QString deviceName;
    bool operator==(const RenameDevice&) const = default;
    [[nodiscard]] QString toString() const;
};
struct RefreshPermissions {
    // A retry of a refresh that failed: limited in time, and retried again
    // while it fails.
    bool retry = false;
    // A profile the device cannot do without (a cashier's, at sign-in on a
    // store terminal): limited in time as a retry is, and retried while it
    // fails.
    bool needed = false;
    bool operator==(const RefreshPermissions&) const = default;
    [[nodiscard]] QString toString() const
    {
        return retry    ? QStringLiteral("AppSessionEvent.refreshPermissions(retry)")
               : needed ? QStringLiteral("AppSessionEvent.refreshPermissions(needed)")
                        : QStringLiteral("AppSessionEvent.refreshPermissions()");
    }
};

} // namespace AppSessionEvents

using AppSessionEvent =
    std::variant<AppSessionEvents::Bootstrap, AppSessionEvents::SnapshotChanged, AppSessionEvents::SignedIn,
                 AppSessionEvents::SignOut, AppSessionEvents::BindDevice, AppSessionEvents::UnbindDevice,
                 AppSessionEvents::SwitchActiveTenant, AppSessionEvents::ChoosePersonalMode,
                 AppSessionEvents::DowngradeToPersonalMode, AppSessionEvents::RenameDevice,
                 AppSessionEvents::RefreshPermissions>;

} // namespace zarvo
