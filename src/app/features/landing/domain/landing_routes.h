#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The home page, root of every signed-in page.
struct LandingRoutes {
    static constexpr AppRoute landing{"landing", "/landing"};
    // The More page: preferences, workspace tools and signing out.
    static constexpr AppRoute more{"more", "/landing/more"};
};

} // namespace zarvo
