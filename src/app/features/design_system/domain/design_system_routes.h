#pragma once

#include "core/routing/app_route.h"

namespace zarvo {

// The catalogue's two routes. Nothing in the shipped program links to them;
// they are reached by typing the location.
struct DesignSystemRoutes {
    static constexpr AppRoute layoutShowcase{"layoutShowcase", "/landing/layout-showcase"};
    static constexpr AppRoute designSystem{"designSystem", "/landing/design-system"};
};

} // namespace zarvo
