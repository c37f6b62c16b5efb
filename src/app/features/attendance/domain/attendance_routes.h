#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The attendance page (the location's roster on a store device, the
// employee's own attendance on a personal one) and the manager's employee
// management. No control of the program leads to either yet.
struct AttendanceRoutes {
    static constexpr AppRoute attendance{"attendance", "/landing/attendance"};
    static constexpr AppRoute employeeManagement{"employeeManagement", "/landing/employee-management"};
};

} // namespace zarvo
