#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The home page, root of every signed-in page.
struct LandingRoutes {
    static constexpr AppRoute landing{"landing", "/landing"};
};

} // namespace zarvo
