/*
 * Routes session operations to local storage and, for the access profile, to the back end first.
 * Most methods simply hand back the local source's task or watch; the coroutines here are those
 * that need a result before the next step: the membership check before a tenant switch, and the
 * fetch before a profile is written. Nothing is caught, so an exception from either source reaches
 * the awaiting caller.
 */
#include "core/app_session/data/app_session_repository.h"

#include "core/app_session/data/app_session_local_data_source.h"
#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/app_session_remote_data_source.h"
#include "core/error/rest_client_exception.h"

#include <algorithm>
#include <stdexcept>

namespace zarvo {

AppSessionRepositoryImpl::AppSessionRepositoryImpl(std::shared_ptr<AppSessionLocalDataSource> local,
                                                   std::shared_ptr<AppSessionRemoteDataSource> remote)
    : m_local(std::move(local)), m_remote(std::move(remote))
{
}

QCoro::Task<AppSessionSnapshotPtr> AppSessionRepositoryImpl::bootstrap() { return m_local->readSnapshot(); }

QCoro::Task<StoredDevice> AppSessionRepositoryImpl::storedDevice() { return m_local->readStoredDevice(); }

Watch<std::optional<UserInfo>> AppSessionRepositoryImpl::watchUser() { return m_local->watchUser(); }
Watch<std::vector<TenantEntity>> AppSessionRepositoryImpl::watchTenants() { return m_local->watchTenants(); }
Watch<std::optional<LocationEntity>> AppSessionRepositoryImpl::watchBoundLocation()
{
    return m_local->watchBoundLocation();
}

// This is not a coroutine: it returns the local source's task, and the arguments are moved into
// that call before this function ends. Adding a co_await here would also make the return a
// co_return.
QCoro::Task<void> AppSessionRepositoryImpl::onSignedIn(std::vector<TenantEntity> tenants, UserInfo user)
{
    return m_local->persistAuthenticatedUser(std::move(tenants), std::move(user));
}

QCoro::Task<void> AppSessionRepositoryImpl::refreshAuthenticatedUser(TenantEntity activeTenant, UserInfo user)
{
    return m_local->upsertUser(std::move(activeTenant), std::move(user));
}

QCoro::Task<void> AppSessionRepositoryImpl::onLocationBound(QString deviceId, QString deviceName, bool storeMode,
                                                            LocationEntity location, std::optional<QString> email,
                                                            qint64 locationUserId, TenantEntity tenant, UserInfo user)
{
    return m_local->persistLocationBinding(std::move(deviceId), std::move(deviceName), storeMode, std::move(location),
                                           std::move(email), locationUserId, std::move(tenant), std::move(user));
}

QCoro::Task<void> AppSessionRepositoryImpl::onPersonalModeChosen(bool markSetupComplete, TenantEntity tenant)
{
    return m_local->persistPersonalMode(markSetupComplete, std::move(tenant));
}

QCoro::Task<void> AppSessionRepositoryImpl::downgradeToPersonalMode() { return m_local->downgradeToPersonalMode(); }

QCoro::Task<void> AppSessionRepositoryImpl::renameBoundDevice(QString deviceId, QString deviceName)
{
    return m_local->renameBoundDevice(std::move(deviceId), std::move(deviceName));
}

QCoro::Task<bool> AppSessionRepositoryImpl::hasStoredTenant(QString tenantId)
{
    // Loads the whole stored list and compares ids exactly, with case. An empty list answers
    // false.
    const std::vector<TenantEntity> tenants = co_await m_local->listTenants();
    co_return std::any_of(tenants.begin(), tenants.end(),
                          [&tenantId](const TenantEntity& tenant) { return tenant.id == tenantId; });
}

QCoro::Task<void> AppSessionRepositoryImpl::switchActiveTenant(QString tenantId)
{
    // The check comes before the write, so an unknown id leaves the stored active tenant as it
    // was.
    if (!co_await hasStoredTenant(tenantId)) {
        const QString message =
            QStringLiteral("switchActiveTenant: tenant ") + tenantId + QStringLiteral(" is not in local storage");
        // A refusal, not a fault: the id came from outside the device's list.
        throw ClientException({QStringLiteral("This company is not on this device."),
                               QStringLiteral("هذه الشركة غير موجودة على هذا الجهاز.")},
                              message);
    }
    co_await m_local->setActiveTenantId(tenantId);
}

std::optional<QString> AppSessionRepositoryImpl::storedActiveTenantId() const
{
    // Reads the preferences entry directly, without awaiting. It throws when the stored value is
    // of another kind.
    return m_local->prefs().activeTenantId().read();
}

// Puts back a value taken earlier with storedActiveTenantId. Unlike switchActiveTenant it does not
// look the tenant up, so the id is written as given.
QCoro::Task<void> AppSessionRepositoryImpl::restoreActiveTenantId(std::optional<QString> tenantId)
{
    if (tenantId) {
        co_await m_local->setActiveTenantId(*tenantId);
    } else {
        // None is restored by removing the entry, so that the next read finds it absent again.
        co_await m_local->prefs().activeTenantId().remove();
    }
}

QCoro::Task<void> AppSessionRepositoryImpl::refreshUserPermissions(std::optional<QString> tenantId,
                                                                   std::shared_ptr<CancelToken> cancel)
{
    // The tenant id is copied into this call because the write below needs it again; the token is
    // moved since it has no further use. If the fetch throws or is cancelled, the write is not
    // reached and the stored profile stays.
    PermissionsPayload payload = co_await m_remote->getUserPermissions(tenantId, std::move(cancel));
    // The same id goes to the write as went to the request, so both speak of the same tenant. The
    // cancel token is not passed on: once the answer is here, cancelling no longer stops the store
    // step through this method.
    co_await m_local->persistActiveTenantAccessProfile(std::move(payload), tenantId);
}

QCoro::Task<void> AppSessionRepositoryImpl::clearAccessProfile() { return m_local->clearActiveTenantAccessProfile(); }

QCoro::Task<void> AppSessionRepositoryImpl::unbindDevice() { return m_local->clearAllDeviceState(); }

QCoro::Task<void> AppSessionRepositoryImpl::signOut() { return m_local->clearAuthenticatedState(); }

} // namespace zarvo
