#pragma once

#include "core/routing/route_table.h"

namespace zarvo {

class ServiceLocator;

// The home feature: its services, and the page of /landing.
void registerLanding(ServiceLocator& locator);
[[nodiscard]] std::vector<RouteDeclaration> landingRoutes();

} // namespace zarvo
