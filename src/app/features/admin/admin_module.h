#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/app_router.h"

namespace zarvo {

// Administrator elevation: its repository over sign-in's, its use case and
// its state holder (one for the run).
void registerAdmin(ServiceLocator& locator);

// Elevation owns no route: its credentials dialog opens over the page that
// asks for it.
void routeAdminPages(AppRouter& router);

} // namespace zarvo
