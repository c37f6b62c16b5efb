#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"

namespace zarvo {

// The orders model: the remote data source and repository over the REST
// client and the orders use cases. Nothing is sent at start.
void registerOrders(ServiceLocator& locator);

// The orders page (AppRoute::orders), with its own orders holder.
void routeOrdersPages(AppRouter& router);

} // namespace zarvo
