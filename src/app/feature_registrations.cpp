#include "registrations.h"

#include "features/admin/admin_module.h"
#include "features/attendance/attendance_module.h"
#include "features/authenticate/authenticate_module.h"
#include "features/design_system/design_system_module.h"
#include "features/employee_scanner/employee_scanner_module.h"
#include "features/inventory/inventory_module.h"
#include "features/landing/landing_module.h"
#include "features/location/location_module.h"
#include "features/notifications/notifications_module.h"
#include "features/orders_delivery/orders_delivery_module.h"
#include "features/orders_management/orders_editors_module.h"
#include "features/orders_management/orders_management_module.h"
#include "features/till/till_module.h"
#include "features/till/till_shell_module.h"
#include "features/till_catalog/till_catalog_module.h"
#include "features/till_returns/till_returns_module.h"
#include "features/till_sessions/till_sessions_module.h"
#include "features/printing/printing_module.h"
#include "features/task_management/tasks_module.h"
#include "features/tickets/tickets_module.h"

namespace zarvo {

const std::vector<FeatureModule>& featureModules()
{
    // Registering builds nothing, so the order is free but for one rule:
    // admin comes last, since it stands in for what the settings need of
    // other modules only where none of them registered it.
    static const std::vector<FeatureModule> modules{
        {"authenticate", registerAuthenticate, authenticateRoutes},
        {"landing", registerLanding, landingRoutes},
        {"orders_management", registerOrders, ordersRoutes},
        {"orders_editors", registerOrdersEditors, nullptr},
        {"orders_delivery", registerOrdersDelivery, ordersDeliveryRoutes},
        {"till", registerTill, tillRoutes},
        {"till_catalog", registerTillCatalog, tillCatalogRoutes},
        {"till_returns", registerTillReturns, nullptr},
        {"till_sessions", registerTillSessions, nullptr},
        {"printing", registerPrinting, nullptr},
        {"location", registerLocations, locationRoutes},
        {"attendance", registerAttendance, attendanceRoutes},
        {"employee_scanner", registerEmployeeScannerFeature, employeeScannerRoutes},
        {"inventory", registerInventory, inventoryRoutes},
        {"tasks", registerTasks, tasksRoutes},
        {"notifications", registerNotifications, notificationsRoutes},
        {"tickets", registerTickets, ticketsRoutes},
        {"design_system", nullptr, designSystemRoutes},
        {"admin", registerAdmin, adminRoutes},
    };
    return modules;
}

void registerFeatures(ServiceLocator& locator)
{
    for (const FeatureModule& module : featureModules()) {
        if (module.registerServices) {
            module.registerServices(locator);
        }
    }
}

std::shared_ptr<const RouteTable> routeTableOf(const std::vector<FeatureModule>& modules)
{
    std::vector<ModuleRoutes> declared;
    for (const FeatureModule& module : modules) {
        if (module.routes) {
            declared.push_back({QString::fromLatin1(module.name), module.routes()});
        }
    }
    return std::make_shared<const RouteTable>(RouteTable::build(declared));
}

std::shared_ptr<const RouteTable> featureRouteTable() { return routeTableOf(featureModules()); }

} // namespace zarvo
