#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// Task management: the task data source and repository, their eight use
// cases, the tasks holder (a factory: the shell keeps the one instance every
// task screen, the landing page, notifications and tickets share) and the
// relay that hands it the realtime link's task frames.
void registerTasks(ServiceLocator& locator);

// The task lists and the compact details page, for sessions that may see tasks.
[[nodiscard]] std::vector<RouteDeclaration> tasksRoutes();

} // namespace zarvo
