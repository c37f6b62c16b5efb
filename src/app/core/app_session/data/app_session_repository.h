/*
 * Declares the interface through which session state is read, watched and changed, and its
 * implementation over a local and a remote source. One-off reads and changes are tasks to be
 * awaited, watches are returned at once, and the stored active tenant id is an immediate read. A
 * caller that switches tenant tentatively can take storedActiveTenantId first and give it to
 * restoreActiveTenantId to go back.
 */
#pragma once

#include "core/app_session/domain/app_session_reader.h"
#include "core/app_session/domain/app_session_snapshot.h"
#include "core/components/database/typed/watched_query.h"

#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include <qcoro/qcorotask.h>

namespace zarvo {

// Pointers to these types are enough here, so the header needs no includes for them; code that
// calls their members must include the full definitions.
class AppSessionLocalDataSource;
class AppSessionRemoteDataSource;
class CancelToken;

// The session state holder's one door to its data. It turns no error into a
// failure value: whatever fails reaches the state holder as thrown.
class AppSessionRepository {
public:
    // Virtual, so that an implementation can be destroyed through a pointer to this interface.
    virtual ~AppSessionRepository() = default;

    virtual QCoro::Task<AppSessionSnapshotPtr> bootstrap() = 0;
    virtual QCoro::Task<StoredDevice> storedDevice() = 0;
    [[nodiscard]] virtual Watch<std::optional<UserInfo>> watchUser() = 0;
    [[nodiscard]] virtual Watch<std::vector<TenantEntity>> watchTenants() = 0;
    [[nodiscard]] virtual Watch<std::optional<LocationEntity>> watchBoundLocation() = 0;

    // Arguments are passed by value because a task can outlive the caller's full expression, where
    // a reference to a temporary would dangle. Keep this for new asynchronous methods.
    virtual QCoro::Task<void> onSignedIn(std::vector<TenantEntity> tenants, UserInfo user) = 0;
    virtual QCoro::Task<void> refreshAuthenticatedUser(TenantEntity activeTenant, UserInfo user) = 0;
    // deviceId and deviceName are neighbours of the same type, so swapping them compiles without
    // complaint. `email` may be none.
    virtual QCoro::Task<void> onLocationBound(QString deviceId, QString deviceName, bool storeMode,
                                              LocationEntity location, std::optional<QString> email,
                                              qint64 locationUserId, TenantEntity tenant, UserInfo user) = 0;
    virtual QCoro::Task<void> onPersonalModeChosen(bool markSetupComplete, TenantEntity tenant) = 0;
    virtual QCoro::Task<void> downgradeToPersonalMode() = 0;
    virtual QCoro::Task<void> renameBoundDevice(QString deviceId, QString deviceName) = 0;
    // Throws the state error "switchActiveTenant: tenant <id> is not in local
    // storage" when no stored tenant has the id.
    virtual QCoro::Task<void> switchActiveTenant(QString tenantId) = 0;
    // Whether a stored tenant has the id.
    virtual QCoro::Task<bool> hasStoredTenant(QString tenantId) = 0;
    // The stored active tenant id (none when absent).
    [[nodiscard]] virtual std::optional<QString> storedActiveTenantId() const = 0;
    // None removes the stored id. The id is not checked against the stored tenants, which is the
    // difference from switchActiveTenant.
    virtual QCoro::Task<void> restoreActiveTenantId(std::optional<QString> tenantId) = 0;
    // Fetches the profile (aborted through `cancel`), then writes it.
    virtual QCoro::Task<void> refreshUserPermissions(std::optional<QString> tenantId,
                                                     std::shared_ptr<CancelToken> cancel = {}) = 0;
    // Clears the profile of the active tenant, the counterpart of the write in
    // refreshUserPermissions. The two methods below map to separate clearing operations of the
    // local source, for the device state and for the signed-in state.
    virtual QCoro::Task<void> clearAccessProfile() = 0;
    virtual QCoro::Task<void> unbindDevice() = 0;
    virtual QCoro::Task<void> signOut() = 0;
};

// Holds no session state of its own: what it answers comes from the two sources at the time of the
// call.
class AppSessionRepositoryImpl final : public AppSessionRepository {
public:
    AppSessionRepositoryImpl(std::shared_ptr<AppSessionLocalDataSource> local,
                             std::shared_ptr<AppSessionRemoteDataSource> remote);

    QCoro::Task<AppSessionSnapshotPtr> bootstrap() override;
    QCoro::Task<StoredDevice> storedDevice() override;
    Watch<std::optional<UserInfo>> watchUser() override;
    Watch<std::vector<TenantEntity>> watchTenants() override;
    Watch<std::optional<LocationEntity>> watchBoundLocation() override;
    QCoro::Task<void> onSignedIn(std::vector<TenantEntity> tenants, UserInfo user) override;
    QCoro::Task<void> refreshAuthenticatedUser(TenantEntity activeTenant, UserInfo user) override;
    QCoro::Task<void> onLocationBound(QString deviceId, QString deviceName, bool storeMode, LocationEntity location,
                                      std::optional<QString> email, qint64 locationUserId, TenantEntity tenant,
                                      UserInfo user) override;
    QCoro::Task<void> onPersonalModeChosen(bool markSetupComplete, TenantEntity tenant) override;
    QCoro::Task<void> downgradeToPersonalMode() override;
    QCoro::Task<void> renameBoundDevice(QString deviceId, QString deviceName) override;
    QCoro::Task<void> switchActiveTenant(QString tenantId) override;
    QCoro::Task<bool> hasStoredTenant(QString tenantId) override;
    std::optional<QString> storedActiveTenantId() const override;
    QCoro::Task<void> restoreActiveTenantId(std::optional<QString> tenantId) override;
    QCoro::Task<void> refreshUserPermissions(std::optional<QString> tenantId,
                                             std::shared_ptr<CancelToken> cancel = {}) override;
    QCoro::Task<void> clearAccessProfile() override;
    QCoro::Task<void> unbindDevice() override;
    QCoro::Task<void> signOut() override;

private:
    // Neither pointer is checked before use, so both must be non-null at construction. The remote
    // one is used by refreshUserPermissions alone.
    std::shared_ptr<AppSessionLocalDataSource> m_local;
    std::shared_ptr<AppSessionRemoteDataSource> m_remote;
};

} // namespace zarvo
