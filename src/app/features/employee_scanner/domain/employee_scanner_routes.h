#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The code scanner desk: staff scan customer passes and request codes and
// act on the cards they resolve to. The home's "Code Scanner" opens it.
struct EmployeeScannerRoutes {
    static constexpr AppRoute employeeScanner{"employeeScanner", "/landing/employee-scanner"};
};

} // namespace zarvo
