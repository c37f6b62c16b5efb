#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// The driver's delivery work: data sources, repositories, the realtime
// service, the use cases and the one state holder (all for the run).
void registerOrdersDelivery(ServiceLocator& locator);

// The pages of the six delivery routes: the delivery shell, the details,
// on-site, scan, wallet and wallet-transfer pages.
// Only a session that may deliver sees them.
[[nodiscard]] std::vector<RouteDeclaration> ordersDeliveryRoutes();

} // namespace zarvo
