#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// Locations: the location calls' data source and repository, their seven use
// cases, and the binding holder (a factory: the shell keeps the one
// instance the wizards and the settings dialogs share).
void registerLocations(ServiceLocator& locator);

// The pages locations owns: the first-run setup.
[[nodiscard]] std::vector<RouteDeclaration> locationRoutes();

} // namespace zarvo
