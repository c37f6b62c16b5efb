#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// Inventory: the stock calls' data source and repository, their four use
// cases, and the stock holder (a factory: the shell keeps the one instance
// every inventory screen shares).
void registerInventory(ServiceLocator& locator);

// The stock list, the page that adds to it and the scanner pages.
[[nodiscard]] std::vector<RouteDeclaration> inventoryRoutes();

} // namespace zarvo
