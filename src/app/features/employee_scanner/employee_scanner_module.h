#pragma once

#include "core/helpers/service_locator.h"
#include "core/routing/route_table.h"

namespace zarvo {

// The scanner desk's data source, repository and use cases, and its holder
// (a factory: every visit of the desk gets a fresh one). The switches the
// holder reads are core's (registerEmployeeScanner, core/scanner/).
void registerEmployeeScannerFeature(ServiceLocator& locator);

// The scanner desk's page.
[[nodiscard]] std::vector<RouteDeclaration> employeeScannerRoutes();

} // namespace zarvo
