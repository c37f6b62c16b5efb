#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// Administrator elevation: its repository over sign-in's, its use case and
// its state holder (one for the run).
void registerAdmin(ServiceLocator& locator);

// The settings pages and the device's set-up. Elevation owns no route: its
// credentials dialog opens over the page that asks for it.
[[nodiscard]] std::vector<RouteDeclaration> adminRoutes();

} // namespace zarvo
