#pragma once

#include "core/routing/route_table.h"

#include <vector>

namespace zarvo {

class ServiceLocator;

// The attendance calls, their repositories and use cases, and the three
// state holders (one per page that reads them).
void registerAttendance(ServiceLocator& locator);
// The attendance page and the employee management page.
std::vector<RouteDeclaration> attendanceRoutes();

} // namespace zarvo
