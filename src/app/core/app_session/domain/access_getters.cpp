// The access getters of the session snapshot: every decision about what this
// terminal may show or do, from the snapshot alone. Composite getters test
// their parts left to right and stop at the first that decides.
#include "core/app_session/domain/app_session_snapshot.h"

#include <algorithm>

namespace zarvo {

namespace {
// An unset switch counts as off: a feature opens on an explicit true, and both false and unset
// keep it closed.
bool granted(const std::optional<bool>& flag) { return flag.value_or(false); }
} // namespace

// Points into the active tenant's own function type, so the result must not outlive that tenant.
// It is null when there is no active tenant or the tenant has no function type; callers test it
// before reading a switch.
const FunctionTypeFeatures* AppSessionSnapshot::features() const
{
    const TenantEntity* tenant = activeTenant();
    return tenant && tenant->functionType ? &tenant->functionType->features : nullptr;
}

// Without an active tenant every permission is refused, so the getters built on this one need no
// tenant check of their own.
bool AppSessionSnapshot::hasPermission(ZarvoPermission permission) const
{
    const TenantEntity* tenant = activeTenant();
    return tenant && tenant->hasPermission(permission);
}

// An empty list gives false, since std::any_of finds nothing to match.
bool AppSessionSnapshot::hasAnyPermission(std::initializer_list<ZarvoPermission> permissions) const
{
    return std::any_of(permissions.begin(), permissions.end(),
                       [this](ZarvoPermission permission) { return hasPermission(permission); });
}

bool AppSessionSnapshot::hasSolution(ZarvoSolution solution) const
{
    const TenantEntity* tenant = activeTenant();
    if (!tenant) {
        return false;
    }
    // Solutions are stored by their text key, so the enum is turned into its wire form once,
    // before the scan. An owned solution with a key unknown to the enum does no harm; it just
    // matches nothing.
    const QString key = wireKey(solution);
    return std::any_of(tenant->solutions.begin(), tenant->solutions.end(),
                       [&key](const TenantSolution& owned) { return owned.key == key; });
}

bool AppSessionSnapshot::hasAnySolution(std::initializer_list<ZarvoSolution> solutions) const
{
    return std::any_of(solutions.begin(), solutions.end(),
                       [this](ZarvoSolution solution) { return hasSolution(solution); });
}

bool AppSessionSnapshot::isDeviceBound() const
{
    return deviceMode == DeviceMode::locationPersonal || deviceMode == DeviceMode::store;
}

bool AppSessionSnapshot::isPersonalBounded() const { return deviceMode == DeviceMode::locationPersonal; }

bool AppSessionSnapshot::canChangeDeviceLocation() const
{
    return hasPermission(ZarvoPermission::changeDeviceLocation);
}

// A store terminal is not an admin session even when its tenant holds changeDeviceLocation; the
// mode has to be one of the two personal ones.
bool AppSessionSnapshot::isAdminBySession() const
{
    return (deviceMode == DeviceMode::personal || deviceMode == DeviceMode::locationPersonal)
        && canChangeDeviceLocation();
}

// Needs both the solution and the function type's switch. A tenant that owns the solution but has
// no function type is refused, and the null test must stay ahead of the switch read.
bool AppSessionSnapshot::canAccessPos() const
{
    const FunctionTypeFeatures* switches = features();
    return hasSolution(ZarvoSolution::pos) && switches && granted(switches->posEnabled);
}

bool AppSessionSnapshot::allowOrderDelivery() const
{
    const FunctionTypeFeatures* switches = features();
    return switches && granted(switches->allowOrderDelivery);
}

bool AppSessionSnapshot::canDeliverOrders() const { return hasPermission(ZarvoPermission::deliverOrders); }

// The permission counts only while there is no function type. For example, a user with
// deliverOrders gets true without a function type, but false once one is set whose
// allowOrderDelivery is unset. With no tenant at all, canDeliverOrders() is false too.
bool AppSessionSnapshot::canAccessOrderDelivery() const
{
    const TenantEntity* tenant = activeTenant();
    if (!tenant || !tenant->functionType) {
        return canDeliverOrders();
    }
    // With a function type, its switch alone decides, whatever the permission says.
    return allowOrderDelivery();
}

// The key comparison is exact and case-sensitive.
bool AppSessionSnapshot::isDriver() const
{
    const TenantEntity* tenant = activeTenant();
    return tenant && tenant->functionType && tenant->functionType->key == QLatin1String("driver");
}

// A driver has a function type by definition, so canAccessOrderDelivery() here comes down to the
// delivery switch; the deliverOrders permission plays no part.
bool AppSessionSnapshot::isDeliveryDriver() const { return isDriver() && canAccessOrderDelivery(); }

bool AppSessionSnapshot::allowFulfillingOrder() const
{
    const FunctionTypeFeatures* switches = features();
    return switches && granted(switches->allowFulfillingOrder);
}

// Rests on the solution and the fulfilling switch, with no permission involved; editing is a
// separate question, answered by canEditOrders().
bool AppSessionSnapshot::canAccessOrdersManagement() const
{
    return hasSolution(ZarvoSolution::orders) && allowFulfillingOrder();
}

bool AppSessionSnapshot::canEditOrders() const { return hasPermission(ZarvoPermission::editOrders); }

bool AppSessionSnapshot::canViewInventory() const { return hasPermission(ZarvoPermission::viewLocationStock); }

// Either inventory solution is enough, but the permission to view stock is needed with both.
bool AppSessionSnapshot::canAccessInventoryTab() const
{
    return hasAnySolution({ZarvoSolution::inventorySync, ZarvoSolution::realTimeInventoryTracking})
        && canViewInventory();
}

bool AppSessionSnapshot::canAddLocationStock() const { return hasPermission(ZarvoPermission::addLocationStock); }

// Adding builds on viewing: a user with addLocationStock but without viewLocationStock gets false.
bool AppSessionSnapshot::canQuickAddInventoryItem() const { return canAccessInventoryTab() && canAddLocationStock(); }

bool AppSessionSnapshot::canCreateMovingStockOrder() const
{
    return hasPermission(ZarvoPermission::createMovingStockOrder);
}

bool AppSessionSnapshot::canViewTasks() const { return hasPermission(ZarvoPermission::viewTasks); }
bool AppSessionSnapshot::canAccessTasks() const { return hasSolution(ZarvoSolution::tasks) && canViewTasks(); }
bool AppSessionSnapshot::canCreateTasks() const { return hasPermission(ZarvoPermission::createTasks); }
// Unlike canCreateTasks(), which looks at the permission alone, this one also requires the tenant
// to own the tasks solution.
bool AppSessionSnapshot::canCreateTask() const { return hasSolution(ZarvoSolution::tasks) && canCreateTasks(); }
bool AppSessionSnapshot::canViewTickets() const { return hasPermission(ZarvoPermission::viewTickets); }
bool AppSessionSnapshot::canManageAllTickets() const { return hasPermission(ZarvoPermission::manageAllTicket); }

// The manage-all permission opens tickets by itself, without viewTickets.
bool AppSessionSnapshot::canAccessTickets() const
{
    return hasSolution(ZarvoSolution::tickets) && (canViewTickets() || canManageAllTickets());
}

bool AppSessionSnapshot::canCreateTickets() const { return hasPermission(ZarvoPermission::createTickets); }

bool AppSessionSnapshot::canCreateTicketsOnDevice() const
{
    return hasSolution(ZarvoSolution::tickets) && canCreateTickets();
}

bool AppSessionSnapshot::canEditTickets() const { return hasPermission(ZarvoPermission::editTickets); }

bool AppSessionSnapshot::canEditTicketsOnDevice() const
{
    return hasSolution(ZarvoSolution::tickets) && canEditTickets();
}

bool AppSessionSnapshot::canAccessScanner() const { return hasPermission(ZarvoPermission::scanCodes); }

bool AppSessionSnapshot::hasQuickActions() const
{
    return canAccessOrderDelivery() || canQuickAddInventoryItem() || canCreateTicketsOnDevice();
}

// Any mode but personal gives the fixed text, an unclaimed device included. In personal mode a
// missing tenant or role gives an empty string.
QString AppSessionSnapshot::displayRole() const
{
    if (deviceMode != DeviceMode::personal) {
        return QStringLiteral("Location");
    }
    const TenantEntity* tenant = activeTenant();
    return tenant && tenant->role ? *tenant->role : QString();
}

// Outside personal mode the name is that of the bound location, so it is nullopt when no location
// is bound.
std::optional<QString> AppSessionSnapshot::displayName(bool arabic) const
{
    if (deviceMode == DeviceMode::personal) {
        return user.name;
    }
    return localizedLocationName(arabic);
}

std::optional<QString> AppSessionSnapshot::localizedLocationName(bool arabic) const
{
    return boundLocation ? boundLocation->localizedName(arabic) : std::nullopt;
}

HeaderIdentity AppSessionSnapshot::headerIdentity(bool english) const
{
    std::optional<QString> company;
    if (const TenantEntity* tenant = activeTenant()) {
        // The company name falls back to the other language when the preferred one is empty: with
        // english true, an empty companyNameEn and companyNameAr "X", the header shows "X".
        const QString& preferred = english ? tenant->companyNameEn : tenant->companyNameAr;
        const QString& other = english ? tenant->companyNameAr : tenant->companyNameEn;
        company = preferred.isEmpty() ? other : preferred;
    }
    // The flag is inverted because this method asks for English while localizedLocationName() asks
    // for Arabic. An unbound location becomes an empty string.
    const QString locationName = localizedLocationName(!english).value_or(QString());
    switch (deviceMode) {
    case DeviceMode::personal: {
        const TenantEntity* tenant = activeTenant();
        return HeaderIdentity{false, tenant && tenant->role ? *tenant->role : QString(), user.name};
    }
    case DeviceMode::locationPersonal:
        return HeaderIdentity{true, locationName, user.name};
    // These modes have no user to show, so they leave the switch and share the return below, which
    // pairs the location with the company, or with an empty text when there is no tenant.
    case DeviceMode::store:
    case DeviceMode::unClaimed:
        break;
    }
    return HeaderIdentity{true, locationName, company.value_or(QString())};
}

} // namespace zarvo
