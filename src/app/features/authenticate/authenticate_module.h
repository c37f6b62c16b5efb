#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// Sign-in: its data source and repositories, the nine use cases and the
// sign-in state holder. The holder is a factory: the shell keeps the one
// instance the router and every page use.
void registerAuthenticate(ServiceLocator& locator);

// The pages sign-in owns: splash, sign-in, password reset and mode choice.
[[nodiscard]] std::vector<RouteDeclaration> authenticateRoutes();

} // namespace zarvo
