#pragma once

#include "core/app_session/domain/location_entity.h"
#include "core/app_session/domain/tenant_entity.h"
#include "core/app_session/domain/user_info.h"
#include "core/auth/token_source.h"
#include "core/permissions/zarvo_permission.h"

#include <QString>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

namespace zarvo {

// What the app bars show as the identity of the terminal.
struct HeaderIdentity {
    bool subIsLocation = false;
    QString subtitle;
    QString title;
    friend bool operator==(const HeaderIdentity&, const HeaderIdentity&) = default;
};

// Who uses this terminal and how the device is set up. Built only by the
// session's local data source, shared as a pointer to const and compared by
// identity: every re-read is a new snapshot, and a change for everything that
// depends on it.
class AppSessionSnapshot {
public:
    UserInfo user;
    std::vector<TenantEntity> tenants;
    // One of `tenants` (by index), or none when there are no tenants.
    std::optional<std::size_t> activeTenantIndex;
    std::optional<LocationEntity> boundLocation;
    bool hasCompletedInitialSetup = false;
    bool shouldShowModeChoiceAfterDeactivation = false;
    DeviceMode deviceMode = DeviceMode::unClaimed;
    std::optional<QString> deviceName;
    std::optional<QString> deviceId;
    QString deviceUuid;
    std::optional<QString> userToken;
    std::optional<QString> locationToken;

    [[nodiscard]] const TenantEntity* activeTenant() const
    {
        return activeTenantIndex ? &tenants[*activeTenantIndex] : nullptr;
    }
    [[nodiscard]] std::optional<QString> activeTenantId() const
    {
        const TenantEntity* tenant = activeTenant();
        return tenant ? std::optional<QString>(tenant->id) : std::nullopt;
    }

    // The text form for logs: identifiers only, the tokens masked.
    [[nodiscard]] QString toString() const;

    // ---- Access getters: pure functions of the snapshot ----
    [[nodiscard]] bool hasPermission(ZarvoPermission permission) const;
    [[nodiscard]] bool hasAnyPermission(std::initializer_list<ZarvoPermission> permissions) const;
    [[nodiscard]] bool hasSolution(ZarvoSolution solution) const;
    [[nodiscard]] bool hasAnySolution(std::initializer_list<ZarvoSolution> solutions) const;

    [[nodiscard]] bool isDeviceBound() const;
    [[nodiscard]] bool isPersonalBounded() const;
    [[nodiscard]] bool canChangeDeviceLocation() const;
    [[nodiscard]] bool isAdminBySession() const;

    [[nodiscard]] bool canAccessPos() const;
    [[nodiscard]] bool allowOrderDelivery() const;
    [[nodiscard]] bool canDeliverOrders() const;
    [[nodiscard]] bool canAccessOrderDelivery() const;
    [[nodiscard]] bool isDriver() const;
    [[nodiscard]] bool isDeliveryDriver() const;
    [[nodiscard]] bool allowFulfillingOrder() const;
    [[nodiscard]] bool canAccessOrdersManagement() const;
    [[nodiscard]] bool canEditOrders() const;

    [[nodiscard]] bool canViewInventory() const;
    [[nodiscard]] bool canAccessInventoryTab() const;
    [[nodiscard]] bool canAddLocationStock() const;
    [[nodiscard]] bool canQuickAddInventoryItem() const;
    [[nodiscard]] bool canCreateMovingStockOrder() const;

    [[nodiscard]] bool canViewTasks() const;
    [[nodiscard]] bool canAccessTasks() const;
    [[nodiscard]] bool canCreateTasks() const;
    [[nodiscard]] bool canCreateTask() const;
    [[nodiscard]] bool canViewTickets() const;
    [[nodiscard]] bool canManageAllTickets() const;
    [[nodiscard]] bool canAccessTickets() const;
    [[nodiscard]] bool canCreateTickets() const;
    [[nodiscard]] bool canCreateTicketsOnDevice() const;
    [[nodiscard]] bool canEditTickets() const;
    [[nodiscard]] bool canEditTicketsOnDevice() const;

    [[nodiscard]] bool canAccessScanner() const;
    [[nodiscard]] bool hasQuickActions() const;

    // "Location" unless personal; in personal mode the active tenant's role.
    [[nodiscard]] QString displayRole() const;
    [[nodiscard]] std::optional<QString> displayName(bool arabic) const;
    [[nodiscard]] std::optional<QString> localizedLocationName(bool arabic) const;
    [[nodiscard]] HeaderIdentity headerIdentity(bool english) const;

private:
    [[nodiscard]] const FunctionTypeFeatures* features() const;
};

using AppSessionSnapshotPtr = std::shared_ptr<const AppSessionSnapshot>;

// Whether an unmarked initial setup counts as done for this tenant and mode.
[[nodiscard]] bool shouldBackfillInitialSetup(const TenantEntity* activeTenant, DeviceMode mode);

} // namespace zarvo
