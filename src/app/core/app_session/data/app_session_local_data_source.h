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

class AppDatabase;
class AppSessionPrefs;
struct PermissionsPayload;

// Every read and write of the session's local state: the user, tenant and
// location tables and the session entries. It builds the snapshot and does
// the writes behind every session event.
//
// The session entries are not part of the database: a write that pairs rows
// with entries commits the rows first and writes the entries after the
// commit, so a failed transaction leaves both as they were.
class AppSessionLocalDataSource {
public:
    AppSessionLocalDataSource(AppDatabase& database, std::shared_ptr<AppSessionPrefs> prefs);

    // None when nobody is signed in (no user row); nothing is written then.
    QCoro::Task<AppSessionSnapshotPtr> readSnapshot();
    QCoro::Task<std::vector<TenantEntity>> listTenants();
    // The stored mode and active (or first) tenant, with or without a user row.
    QCoro::Task<StoredDevice> readStoredDevice();
    QCoro::Task<void> setActiveTenantId(QString tenantId);
    QCoro::Task<QString> getOrCreateDeviceUuid();

    [[nodiscard]] Watch<std::optional<UserInfo>> watchUser();
    [[nodiscard]] Watch<std::vector<TenantEntity>> watchTenants();
    [[nodiscard]] Watch<std::optional<LocationEntity>> watchBoundLocation();

    QCoro::Task<void> persistAuthenticatedUser(std::vector<TenantEntity> tenants, UserInfo user);
    QCoro::Task<void> upsertUser(TenantEntity activeTenant, UserInfo user);
    QCoro::Task<void> persistLocationBinding(QString deviceId, QString deviceName, bool storeMode,
                                             LocationEntity location, std::optional<QString> email,
                                             qint64 locationUserId, TenantEntity tenant, UserInfo user);
    QCoro::Task<void> persistPersonalMode(bool markSetupComplete, TenantEntity tenant);
    QCoro::Task<void> downgradeToPersonalMode();
    QCoro::Task<void> renameBoundDevice(QString deviceId, QString deviceName);
    QCoro::Task<void> persistActiveTenantAccessProfile(PermissionsPayload payload, std::optional<QString> tenantId);
    QCoro::Task<void> clearActiveTenantAccessProfile();
    QCoro::Task<void> clearAllDeviceState();
    QCoro::Task<void> clearAuthenticatedState();
    QCoro::Task<void> clearStateExceptPosOrders();

    // None for no tenants; the first when the id is none or matches none.
    [[nodiscard]] static std::optional<std::size_t> findActiveOrFirst(const std::vector<TenantEntity>& tenants,
                                                                      const std::optional<QString>& activeId);
    // A random version-4 UUID in lower-case hexadecimal with hyphens.
    [[nodiscard]] static QString newDeviceUuid();

    [[nodiscard]] AppSessionPrefs& prefs() const { return *m_prefs; }

private:
    AppDatabase& m_database;
    std::shared_ptr<AppSessionPrefs> m_prefs;
};

} // namespace zarvo
