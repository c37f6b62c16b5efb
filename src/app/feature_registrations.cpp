#include "registrations.h"

#include "features/admin/admin_module.h"
#include "features/authenticate/authenticate_module.h"
#include "features/landing/landing_module.h"
#include "features/location/location_module.h"
#include "features/orders_delivery/orders_delivery_module.h"
#include "features/orders_management/orders_management_module.h"
#include "features/point_of_sale/point_of_sale_module.h"
#include "features/point_of_sale/till_sessions_module.h"
#include "features/point_of_sale/till_catalog_module.h"
#include "features/printing/printing_module.h"

// The groups whose services are still to come. Each is filled, in its own
// area's folder, by the work that brings those services; until then it
// registers nothing, so no row stands without its service.

namespace zarvo {

void registerTickets(ServiceLocator&) {}
void registerNotifications(ServiceLocator&) {}
void registerTasks(ServiceLocator&) {}
void registerInventory(ServiceLocator&) {}
void registerAttendance(ServiceLocator&) {}

void routeFeaturePages(AppRouter& router)
{
    routeAuthenticatePages(router);
    routeAdminPages(router);
    routeLandingPages(router);
    routeLocationPages(router);
    routePointOfSalePages(router);
    routeTillCatalogPages(router);
    routeOrdersPages(router);
    routeOrdersDeliveryPages(router);
    routePrintingPages(router);
}

} // namespace zarvo
