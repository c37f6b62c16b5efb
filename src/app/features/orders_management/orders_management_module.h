#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// The orders model: the remote data source and repository over the REST
// client and the orders use cases. Nothing is sent at start.
void registerOrders(ServiceLocator& locator);

// The orders page (OrdersRoutes::orders), with its own orders holder.
[[nodiscard]] std::vector<RouteDeclaration> ordersRoutes();

} // namespace zarvo
