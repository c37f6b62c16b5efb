#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// The tickets back-end (data source, repository, use cases), the one ticket
// holder of the run and its realtime receiver.
void registerTickets(ServiceLocator& locator);

// The tickets page and the compact ticket details page.
[[nodiscard]] std::vector<RouteDeclaration> ticketsRoutes();

} // namespace zarvo
