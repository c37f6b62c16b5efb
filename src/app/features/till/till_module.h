#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// The till's sale core: order data sources and repository, the sale's
// use cases and signing, the payment journal, the card payment and the
// open-tabs holder.
void registerPointOfSale(ServiceLocator& locator);

// The till's pages: the till shell, its order history and details. Only
// an open till session reaches them.
[[nodiscard]] std::vector<RouteDeclaration> pointOfSaleRoutes();

} // namespace zarvo
