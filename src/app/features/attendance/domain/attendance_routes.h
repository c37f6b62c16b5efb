#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The attendance page, still to come: the list of modules declares it
// without a page until the feature arrives.
struct AttendanceRoutes {
    static constexpr AppRoute attendance{"attendance", "/landing/attendance"};
};

} // namespace zarvo
