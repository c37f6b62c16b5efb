/*
 * Builds the session snapshot from the user, tenant and location rows plus the session entries,
 * and writes both back when the user, the binding or the mode changes. Table changes that belong
 * together share a transaction, and the entries follow one at a time. The stored device mode
 * steers much of this: it decides which binding readSnapshot drops and what
 * clearAuthenticatedState keeps. The active tenant is looked up by its stored id, with the first
 * row as the fallback when that id is absent or no longer matches.
 */
#include "core/app_session/data/app_session_local_data_source.h"

#include "core/app_session/data/app_session_prefs.h"
#include "core/app_session/data/permissions_payload.h"
#include "core/app_session/data/session_mappers.h"
#include "core/components/database/app_database.h"
#include "core/components/database/daos/location_dao.h"
#include "core/components/database/daos/tenant_dao.h"
#include "core/components/database/daos/user_dao.h"
#include "core/error/rest_client_exception.h"
#include "core/logging/dev_log.h"

#include <QRandomGenerator>
#include <stdexcept>

namespace zarvo {

namespace {
// A missing entry and an unknown name both give unClaimed, so callers need no separate case for a
// device without a mode.
DeviceMode storedMode(AppSessionPrefs& prefs)
{
    const std::optional<QString> name = prefs.deviceMode().read();
    return name ? deviceModeFromName(*name).value_or(DeviceMode::unClaimed) : DeviceMode::unClaimed;
}

// Keeps the order of the rows, which matters because the snapshot's activeTenantIndex is a
// position in this list.
std::vector<TenantEntity> mapTenants(const std::vector<TenantData>& rows)
{
    std::vector<TenantEntity> tenants;
    tenants.reserve(rows.size());
    for (const TenantData& row : rows) {
        tenants.push_back(TenantRowToEntity::toEntity(row));
    }
    return tenants;
}

// The row an access-profile write goes to: the given id's, else (no id given)
// the active tenant's or the first.
std::optional<QString> profileTarget(const std::vector<TenantData>& rows, const std::optional<QString>& given,
                                     const std::optional<QString>& active)
{
    // With rows A and B and B active: no given id picks B, a given A picks A, and a given C picks
    // none although B is active.
    const std::optional<QString> wanted = given ? given : active;
    for (const TenantData& row : rows) {
        if (wanted && row.tenantId == *wanted) {
            return row.tenantId;
        }
    }
    // A profile fetched for one tenant must not land on another, so a given id without a row has
    // no fallback.
    if (given) {
        return std::nullopt;
    }
    // Needs at least one row, since front() on an empty vector is undefined; both callers return
    // early when the list is empty.
    return rows.front().tenantId;
}
} // namespace

AppSessionLocalDataSource::AppSessionLocalDataSource(AppDatabase& database, std::shared_ptr<AppSessionPrefs> prefs)
    : m_database(database), m_prefs(std::move(prefs))
{
}

std::optional<std::size_t> AppSessionLocalDataSource::findActiveOrFirst(const std::vector<TenantEntity>& tenants,
                                                                        const std::optional<QString>& activeId)
{
    if (tenants.empty()) {
        return std::nullopt;
    }
    if (activeId) {
        for (std::size_t i = 0; i < tenants.size(); ++i) {
            if (tenants[i].id == *activeId) {
                return i;
            }
        }
    }
    // For tenants A and B, the id B gives 1, while C or no id gives 0. The result is a position,
    // so it holds only for the list that was passed in.
    return 0;
}

QString AppSessionLocalDataSource::newDeviceUuid()
{
    quint8 bytes[16];
    QRandomGenerator* random = QRandomGenerator::global();
    for (quint8& byte : bytes) {
        byte = quint8(random->bounded(256));
    }
    // The high half of byte 6 becomes 4, the UUID version, and the low half stays random: 0xAB
    // becomes 0x4B.
    bytes[6] = quint8((bytes[6] & 0x0F) | 0x40);
    // The top two bits of byte 8 become binary 10, the UUID variant, so its first digit is 8, 9, a
    // or b: 0xFF becomes 0xBF.
    bytes[8] = quint8((bytes[8] & 0x3F) | 0x80);
    QString text;
    text.reserve(36);
    static const char hex[] = "0123456789abcdef";
    for (int i = 0; i < 16; ++i) {
        // Hyphens before bytes 4, 6, 8 and 10 give groups of 8-4-4-4-12 digits: 32 digits and 4
        // hyphens make the 36 characters reserved above.
        if (i == 4 || i == 6 || i == 8 || i == 10) {
            text += u'-';
        }
        text += QLatin1Char(hex[bytes[i] >> 4]);
        text += QLatin1Char(hex[bytes[i] & 0x0F]);
    }
    return text;
}

QCoro::Task<QString> AppSessionLocalDataSource::getOrCreateDeviceUuid()
{
    // An empty stored value counts as missing. A new UUID is returned only after its write has
    // been awaited, so later calls read the same one.
    if (const std::optional<QString> stored = m_prefs->deviceUuid().read(); stored && !stored->isEmpty()) {
        co_return *stored;
    }
    const QString uuid = newDeviceUuid();
    co_await m_prefs->deviceUuid().set(uuid);
    co_return uuid;
}

QCoro::Task<AppSessionSnapshotPtr> AppSessionLocalDataSource::readSnapshot()
{
    // This check comes before the steps that can write: creating the UUID, dropping a binding and
    // filling in the setup flag.
    const std::optional<UserData> userRow = co_await m_database.userDao().get();
    if (!userRow) {
        co_return AppSessionSnapshotPtr{};
    }
    auto snapshot = std::make_shared<AppSessionSnapshot>();
    DeviceMode mode = storedMode(*m_prefs);
    snapshot->tenants = mapTenants(co_await m_database.tenantDao().list());
    snapshot->activeTenantIndex = findActiveOrFirst(snapshot->tenants, m_prefs->activeTenantId().read());
    std::optional<LocationData> locationRow = co_await m_database.locationDao().get();
    snapshot->deviceUuid = co_await getOrCreateDeviceUuid();
    std::optional<QString> deviceName = m_prefs->deviceName().read();
    std::optional<QString> deviceId = m_prefs->deviceId().read();
    std::optional<QString> locationToken = m_prefs->locationToken().read();

    // A bound device without its location token can no longer act for its
    // location: the binding is dropped before anything reads it.
    if ((mode == DeviceMode::locationPersonal || mode == DeviceMode::store)
        && (!locationToken || locationToken->isEmpty())) {
        // The stored mode changes only after the row and the other entries are gone. If the
        // clean-up stops before that, the next read still finds a bound mode without a token and
        // runs it again.
        co_await m_database.locationDao().clear();
        co_await m_prefs->locationToken().remove();
        co_await m_prefs->deviceName().remove();
        co_await m_prefs->deviceId().remove();
        // A personal device falls back to plain personal mode. A store device has no such mode to
        // return to, so its entry is removed, which storedMode reads as unClaimed.
        if (mode == DeviceMode::locationPersonal) {
            co_await m_prefs->deviceMode().set(nameOf(DeviceMode::personal));
            co_await m_prefs->shouldShowModeChoiceAfterDeactivation().set(false);
            mode = DeviceMode::personal;
        } else {
            co_await m_prefs->deviceMode().remove();
            mode = DeviceMode::unClaimed;
        }
        // These locals were read before the clean-up; left as they were, the snapshot would still
        // show the dropped binding.
        locationRow.reset();
        deviceName.reset();
        deviceId.reset();
        locationToken.reset();
    }

    bool setupDone = m_prefs->hasCompletedInitialSetup().read().value_or(false);
    // Comes after the binding check so that it judges the corrected mode. The result is stored, so
    // later reads find the flag set and skip this step.
    if (!setupDone && shouldBackfillInitialSetup(snapshot->activeTenant(), mode)) {
        co_await m_prefs->hasCompletedInitialSetup().set(true);
        setupDone = true;
    }
    snapshot->hasCompletedInitialSetup = setupDone;
    // Read after the clean-up above, which may just have set it to false.
    snapshot->shouldShowModeChoiceAfterDeactivation =
        m_prefs->shouldShowModeChoiceAfterDeactivation().read().value_or(false);
    snapshot->user = UserRowToEntity::toEntity(*userRow);
    if (locationRow) {
        snapshot->boundLocation = LocationRowToEntity::toEntity(*locationRow);
    }
    snapshot->userToken = m_prefs->token().read();
    snapshot->deviceMode = mode;
    snapshot->deviceName = deviceName;
    snapshot->deviceId = deviceId;
    snapshot->locationToken = locationToken;
    co_return snapshot;
}

QCoro::Task<std::vector<TenantEntity>> AppSessionLocalDataSource::listTenants()
{
    co_return mapTenants(co_await m_database.tenantDao().list());
}

QCoro::Task<StoredDevice> AppSessionLocalDataSource::readStoredDevice()
{
    StoredDevice stored;
    stored.mode = storedMode(*m_prefs);
    std::vector<TenantEntity> tenants = co_await listTenants();
    if (const std::optional<std::size_t> active = findActiveOrFirst(tenants, m_prefs->activeTenantId().read())) {
        // The list is local to this call, so the chosen tenant can be moved out of it.
        stored.activeTenant = std::move(tenants[*active]);
    }
    co_return stored;
}

QCoro::Task<void> AppSessionLocalDataSource::setActiveTenantId(QString tenantId)
{
    co_await m_prefs->activeTenantId().set(std::move(tenantId));
}

Watch<std::optional<UserInfo>> AppSessionLocalDataSource::watchUser()
{
    return m_database.userDao().watch().map([](const std::optional<UserData>& row) -> std::optional<UserInfo> {
        // An absent row is passed on as none, the same case in which readSnapshot returns no
        // snapshot.
        return row ? std::optional<UserInfo>(UserRowToEntity::toEntity(*row)) : std::nullopt;
    });
}

Watch<std::vector<TenantEntity>> AppSessionLocalDataSource::watchTenants()
{
    return m_database.tenantDao().watch().map(&mapTenants);
}

Watch<std::optional<LocationEntity>> AppSessionLocalDataSource::watchBoundLocation()
{
    return m_database.locationDao().watch().map(
        [](const std::optional<LocationData>& row) -> std::optional<LocationEntity> {
            return row ? std::optional<LocationEntity>(LocationRowToEntity::toEntity(*row)) : std::nullopt;
        });
}

QCoro::Task<void> AppSessionLocalDataSource::persistAuthenticatedUser(std::vector<TenantEntity> tenants, UserInfo user)
{
    std::vector<TenantCompanion> rows;
    for (const TenantEntity& tenant : tenants) {
        rows.push_back(TenantEntityToCompanion::toCompanion(tenant));
    }
    UserCompanion userRow = UserEntityToCompanion::toCompanion(user);
    // One transaction for both writes, so a failure cannot leave the new user beside the earlier
    // tenants. The lambda captures the rows by reference, which holds because this coroutine keeps
    // them alive while it awaits the transaction.
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await m_database.userDao().on(tx).upsert(userRow);
        co_await m_database.tenantDao().on(tx).replaceAll(rows);
    });
}

QCoro::Task<void> AppSessionLocalDataSource::upsertUser(TenantEntity activeTenant, UserInfo user)
{
    UserCompanion userRow = UserEntityToCompanion::toCompanion(user);
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        // Updates the one tenant where persistAuthenticatedUser replaces the whole list, so the
        // other tenants stay.
        co_await m_database.tenantDao().on(tx).updateMutableFields(activeTenant);
        co_await m_database.userDao().on(tx).upsert(userRow);
    });
}

// The location token is not written here. It must be among the entries by the next readSnapshot,
// which drops a store or locationPersonal mode that has none.
QCoro::Task<void> AppSessionLocalDataSource::persistLocationBinding(QString deviceId, QString deviceName, bool storeMode,
                                                                    LocationEntity location,
                                                                    std::optional<QString> email,
                                                                    qint64 locationUserId, TenantEntity tenant,
                                                                    UserInfo user)
{
    UserCompanion userRow = UserEntityToCompanion::toCompanion(user);
    std::vector<TenantCompanion> tenantRows{TenantEntityToCompanion::toCompanion(tenant)};
    LocationCompanion locationRow = LocationEntityToCompanion::toCompanion(location, email, locationUserId);
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        // In store mode the given user becomes the stored one; in a personal binding the user row
        // stays as it is.
        if (storeMode) {
            co_await m_database.userDao().on(tx).upsert(userRow);
        }
        // A bound device keeps a single tenant, the one activeTenantId is set to below.
        co_await m_database.tenantDao().on(tx).replaceAll(tenantRows);
        // Cleared first so that an earlier location cannot stay beside the new one.
        co_await m_database.locationDao().on(tx).clear();
        co_await m_database.locationDao().on(tx).upsert(locationRow);
    });
    // After the commit: a rolled-back binding leaves no mode without a location.
    co_await m_prefs->activeTenantId().set(tenant.id);
    co_await m_prefs->deviceMode().set(nameOf(storeMode ? DeviceMode::store : DeviceMode::locationPersonal));
    co_await m_prefs->deviceName().set(deviceName);
    co_await m_prefs->deviceId().set(deviceId);
    co_await m_prefs->hasCompletedInitialSetup().set(true);
    co_await m_prefs->shouldShowModeChoiceAfterDeactivation().set(false);
}

QCoro::Task<void> AppSessionLocalDataSource::persistPersonalMode(bool markSetupComplete, TenantEntity tenant)
{
    // The tenant's row is not written here, so it must already be in the table: findActiveOrFirst
    // would otherwise fall back to the first tenant.
    co_await m_prefs->activeTenantId().set(tenant.id);
    co_await m_prefs->deviceMode().set(nameOf(DeviceMode::personal));
    // False leaves the flag as it is; it does not clear one set earlier.
    if (markSetupComplete) {
        co_await m_prefs->hasCompletedInitialSetup().set(true);
    }
    co_await m_prefs->shouldShowModeChoiceAfterDeactivation().set(false);
}

QCoro::Task<void> AppSessionLocalDataSource::downgradeToPersonalMode()
{
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await m_database.locationDao().on(tx).clear();
    });
    // Once the token is gone, a stop before the mode is written is made good by readSnapshot,
    // which finds a bound mode without a token and drops the rest. The user, the tenants and the
    // active tenant id are kept.
    co_await m_prefs->locationToken().remove();
    co_await m_prefs->deviceName().remove();
    co_await m_prefs->deviceId().remove();
    co_await m_prefs->deviceMode().set(nameOf(DeviceMode::personal));
    co_await m_prefs->shouldShowModeChoiceAfterDeactivation().set(false);
}

QCoro::Task<void> AppSessionLocalDataSource::renameBoundDevice(QString deviceId, QString deviceName)
{
    // Checked before both writes, so a refused rename changes neither entry.
    if (!m_prefs->activeTenantId().read()) {
        throw ClientException({QStringLiteral("This device is not bound to a location."),
                               QStringLiteral("هذا الجهاز غير مرتبط بموقع.")},
                              QStringLiteral("renameBoundDevice: no active tenant — device is not bound"));
    }
    co_await m_prefs->deviceName().set(std::move(deviceName));
    co_await m_prefs->deviceId().set(std::move(deviceId));
}

QCoro::Task<void> AppSessionLocalDataSource::persistActiveTenantAccessProfile(PermissionsPayload payload,
                                                                              std::optional<QString> tenantId)
{
    const std::vector<TenantData> rows = co_await m_database.tenantDao().list();
    if (rows.empty()) {
        co_return;
    }
    const std::optional<QString> target = profileTarget(rows, tenantId, m_prefs->activeTenantId().read());
    if (!target) {
        co_return;
    }
    // A payload without permissions is passed on as an empty list, the same as one that grants
    // none.
    co_await m_database.tenantDao().updateAccessProfile(payload.permissions.value_or(QStringList()),
                                                        payload.solutions, *target, payload.functionType);
}

QCoro::Task<void> AppSessionLocalDataSource::clearActiveTenantAccessProfile()
{
    const std::vector<TenantData> rows = co_await m_database.tenantDao().list();
    if (rows.empty()) {
        co_return;
    }
    // With no id given and at least one row, profileTarget always returns a row, so the result is
    // used below without a check.
    const std::optional<QString> target = profileTarget(rows, std::nullopt, m_prefs->activeTenantId().read());
    co_await m_database.tenantDao().updateAccessProfile({}, {}, *target, std::nullopt);
    DevLog::channel(QStringLiteral("session"))([&target] {
        return QStringLiteral("cleared profile on tenant ") + *target
            + QStringLiteral(" (identity changed, refresh deferred to re-login)");
    });
}

QCoro::Task<void> AppSessionLocalDataSource::clearAllDeviceState()
{
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await m_database.userDao().on(tx).clear();
        co_await m_database.tenantDao().on(tx).clearAll();
        co_await m_database.locationDao().on(tx).clear();
    });
    co_await m_prefs->clearAll();
    // This flag is what sets the method apart from clearStateExceptPosOrders, which empties the
    // same tables and entries but leaves it alone. It is not among the keys clearAll removes.
    co_await m_prefs->shouldShowModeChoiceAfterDeactivation().set(true);
}

QCoro::Task<void> AppSessionLocalDataSource::clearAuthenticatedState()
{
    // Read once at the start, so that each check below uses the same mode even though the last
    // step removes the entry.
    const DeviceMode mode = storedMode(*m_prefs);
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await m_database.userDao().on(tx).clear();
        // A claimed device keeps its tenants, so readStoredDevice can still report the active one
        // after the user row is gone.
        if (mode == DeviceMode::unClaimed) {
            co_await m_database.tenantDao().on(tx).clearAll();
        }
    });
    co_await m_prefs->token().remove();
    co_await m_prefs->isLoggedIn().remove();
    // A bound device keeps its location token, or the next readSnapshot would drop the binding. In
    // store mode, for example, the user row, the user token and the login flag go, while the
    // tenants, the location and the mode stay.
    if (mode != DeviceMode::locationPersonal && mode != DeviceMode::store) {
        co_await m_prefs->locationToken().remove();
    }
    if (mode == DeviceMode::unClaimed) {
        co_await m_prefs->activeTenantId().remove();
        co_await m_prefs->deviceMode().remove();
    }
}

QCoro::Task<void> AppSessionLocalDataSource::clearStateExceptPosOrders()
{
    co_await m_database.transaction([&](Transaction& tx) -> QCoro::Task<void> {
        co_await m_database.userDao().on(tx).clear();
        co_await m_database.tenantDao().on(tx).clearAll();
        co_await m_database.locationDao().on(tx).clear();
    });
    // Comes after the commit: if the transaction fails and throws, the entries still match the
    // rows.
    co_await m_prefs->clearAll();
}

} // namespace zarvo
