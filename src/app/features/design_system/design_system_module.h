#pragma once

#include "core/routing/route_table.h"

namespace zarvo {

// The kit's catalogue: no services, two pages showing the same catalogue.
[[nodiscard]] std::vector<RouteDeclaration> designSystemRoutes();

} // namespace zarvo
