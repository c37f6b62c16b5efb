#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// Notifications: the list's data source, repository and use cases, the
// operations holder (one for the run), the list holder and the upload
// handler (factories: the shell keeps the one instance every screen
// shares), the realtime receiver, and what the shell's bars ask of the
// centre (the unread count, the unread list's load).
void registerNotifications(ServiceLocator& locator);

// The notification centre's page.
[[nodiscard]] std::vector<RouteDeclaration> notificationsRoutes();

} // namespace zarvo
