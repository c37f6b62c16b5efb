#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The device's first-run set-up.
struct LocationRoutes {
    static constexpr AppRoute deviceSetup{"deviceSetup", "/setup"};
};

} // namespace zarvo
